# Starts the built runner with its standard input closed and no script: it must say so and exit 2,
# not pass as an empty script.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND sh -c "exec \"$0\" --data \"$1\" <&-" ${RUNNER} ${DATA}
                RESULT_VARIABLE status OUTPUT_VARIABLE trace ERROR_VARIABLE errors)
if(NOT status EQUAL 2)
  message(FATAL_ERROR "moonclinic exited with ${status} on a closed standard input\n${errors}")
endif()
if(NOT errors MATCHES "standard input is closed")
  message(FATAL_ERROR "moonclinic did not say the input is closed: ${errors}")
endif()
