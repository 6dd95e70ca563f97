#pragma once
// The foot clinics' example scripts played by the runner on a fresh data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "moonclinic/Runner.h"
#include "play_fixture.h"

namespace foot_play {

/// Plays examples/`name`; expects it to pass, to name no missing asset and to leave no engine object behind.
inline void expectExamplePlays(const std::string& name) {
    play_test::resetGameGlobals();
    const auto baseline = play_test::settledRefCount();
    const std::string data = ::testing::TempDir() + "foot-example-" + name;
    std::filesystem::remove_all(data);
    std::istringstream in;
    std::ostringstream out, err;
    const int status =
        moonclinic::Runner::main({"--data", data, std::string(MOONCLINIC_EXAMPLES) + "/" + name}, in, out, err);
    EXPECT_EQ(status, moonclinic::Runner::kPassed) << err.str() << out.str();
    EXPECT_EQ(out.str().find(" missing "), std::string::npos) << out.str();
    EXPECT_EQ(play_test::settledRefCount(), baseline);
    std::filesystem::remove_all(data);
}

}  // namespace foot_play
