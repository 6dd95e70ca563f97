#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "moonclinic/CommandLine.h"
#include "moonclinic/Player.h"
#include "moonclinic/Script.h"

namespace engine {
class Driver;
}

namespace moonclinic {

/// Plays a script on the game through the engine's driver and prints the trace as the game goes.
class Runner {
public:
    /// Exit statuses.
    static constexpr int kPassed = 0;
    static constexpr int kFailed = 1;
    static constexpr int kUsage = 2;

    /// A runner on `options` that prints to `out`; boots nothing yet.
    Runner(RunnerOptions options, std::ostream& out);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    /// A fresh engine on the options' folders, then `launch` (by default the game's library
    /// init entry and launch). Trace lines print from here on.
    void boot(const std::function<void()>& launch = launchGame);
    /// Reads and plays one command at a time and stops at the first failure, which it prints as
    /// the last line (`T FAIL WHAT`), or at the first line it cannot read or play, which it
    /// reports on `err`. kPassed, kFailed or kUsage.
    int run(ScriptReader& reader, std::ostream& err);
    /// Plays one command.
    Player::Outcome play(const ScriptCommand& command);

    /// The driver in use (null before boot).
    engine::Driver* driver() const { return driver_.get(); }

    /// The game's start-up as the host glue runs it: the library init entry, then the launch.
    static void launchGame();
    /// The whole program: `args` without the program name, the script from `in` when it names
    /// none, the trace on `out`, errors on `err`. Returns the exit status.
    static int main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                    const std::function<void()>& launch = launchGame);

private:
    RunnerOptions options_;
    std::ostream& out_;
    std::unique_ptr<engine::Driver> driver_;
    std::unique_ptr<Player> player_;
};

}  // namespace moonclinic
