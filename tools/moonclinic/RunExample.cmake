# Plays one example script with the built runner on an emptied data folder; fails unless the
# runner exits 0 and reports no missing asset.
file(REMOVE_RECURSE ${DATA})
execute_process(COMMAND ${RUNNER} --data ${DATA} ${SCRIPT}
                RESULT_VARIABLE status OUTPUT_VARIABLE trace ERROR_VARIABLE errors)
message("${trace}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "moonclinic exited with ${status} on ${SCRIPT}\n${errors}")
endif()
if(trace MATCHES "[0-9] missing ")
  message(FATAL_ERROR "${SCRIPT}: an asset is missing")
endif()
