/*
 * Runs the whole program: checks the options and folders, boots a fresh engine, then plays the
 * script and turns the result into an exit status. main() makes every check on folders and script
 * before it boots, so a usage error there starts no game. run() then alternates between reading
 * one command and playing it, which means that commands ahead of a malformed line have already
 * played when that line is reported. The trace goes to `out`, while usage errors, refusals and
 * engine errors go to `err`.
 */
#include "moonclinic/Runner.h"

#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <system_error>

#include "app/GameApplication.h"
#include "app/LibraryInit.h"
#include "base/Log.h"
#include "testing/Driver.h"

namespace moonclinic {

namespace {

// Works on the text of the path and follows no links: "a/../b" becomes "b" under the current
// folder. If the current folder cannot be found, the path comes back as given.
std::string absolute(const std::string& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

}  // namespace

Runner::Runner(RunnerOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

// Defined here because the header only forward-declares the driver, and unique_ptr needs the
// complete type to delete it.
Runner::~Runner() = default;

void Runner::launchGame() {
    moonclinic_library_init(nullptr);
    // The application object is asked for only after the library init; when there is none, nothing
    // is launched.
    if (GameApplication* app = GameApplication::getInstance()) app->run();
}

void Runner::boot(const std::function<void()>& launch) {
    engine::DriverOptions driverOptions;
    driverOptions.dataDir = options_.dataDir;
    for (const auto& dir : CommandLine::searchPaths(options_)) driverOptions.assetPaths.push_back(absolute(dir));
    driverOptions.seed = options_.seed;
    driverOptions.language = options_.language;
    driverOptions.traceLog = options_.log;
    // The player holds a reference to the driver, so it goes first. The old driver is then
    // destroyed before the new one is built, so that this runner never has two at once.
    player_.reset();
    driver_.reset();
    driver_ = std::make_unique<engine::Driver>(driverOptions);
    // Set before the launch so that trace lines from the game's start-up are printed too.
    driver_->setTraceListener([this](const engine::TraceLine& line) { out_ << line.text() << '\n'; });
    player_ = std::make_unique<Player>(*driver_, out_);
    driver_->boot(launch);
    out_.flush();
}

// Needs boot() first, since there is no player before it.
Player::Outcome Runner::play(const ScriptCommand& command) { return player_->play(command); }

int Runner::run(ScriptReader& reader, std::ostream& err) {
    while (auto command = reader.next()) {
        switch (play(*command)) {
            case Player::Outcome::Played: break;
            case Player::Outcome::Failed: return kFailed;
            case Player::Outcome::Refused:
                err << "moonclinic: "
                    << ScriptError{reader.name(), command->line, command->source, player_->refusal()}.message() << '\n';
                return kUsage;
        }
    }
    // next() returns nothing both at the end of the script and on a bad line; failed() tells the
    // two apart.
    if (reader.failed()) {
        err << "moonclinic: " << reader.error().message() << '\n';
        return kUsage;
    }
    return kPassed;
}

int Runner::main(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                 const std::function<void()>& launch) {
    std::string error;
    auto options = CommandLine::parse(args, &error);
    if (!options) {
        err << "moonclinic: " << error << '\n' << CommandLine::usage();
        return kUsage;
    }
    if (options->help) {
        out << CommandLine::usage();
        return kPassed;
    }

    // Only folders given with --assets are checked; the built-in ones go to the driver unchecked.
    for (const auto& dir : options->assetDirs) {
        std::error_code ec;
        if (!std::filesystem::is_directory(dir, ec)) {
            err << "moonclinic: no asset folder \"" << dir << "\"\n";
            return kUsage;
        }
    }

    // The script is read a command at a time as it plays, so its length costs no memory.
    std::ifstream file;
    std::istream* source = &in;
    std::string name = "<stdin>";
    if (options->script == "-") {
        if (!in.rdbuf() || in.bad()) {
            err << "moonclinic: standard input is closed: no script to read (give a SCRIPT file)\n";
            return kUsage;
        }
    } else {
        name = options->script;
        // A folder opens and reads as nothing; it must not pass as an empty script.
        std::error_code folderCheck;
        bool folder = std::filesystem::is_directory(options->script, folderCheck);
        if (!folder) file.open(options->script, std::ios::binary);
        // The folder check ignores its own error: a path that does not exist counts as no folder,
        // and then fails to open.
        if (folder || !file) {
            err << "moonclinic: cannot read the script \"" << options->script << "\"\n";
            return kUsage;
        }
        source = &file;
    }

    std::error_code ec;
    options->dataDir = absolute(options->dataDir);
    // The result is ignored because the check below decides: a folder that already exists passes,
    // and a path taken by a file does not.
    std::filesystem::create_directories(options->dataDir, ec);
    if (!std::filesystem::is_directory(options->dataDir, ec)) {
        err << "moonclinic: cannot create the data folder \"" << options->dataDir << "\"\n";
        return kUsage;
    }

    // Read errors and assertion reports (a malformed file, a missing bone) go to the error stream,
    // so they show whether or not the trace carries the log.
    auto& logs = engine::LogCapture::instance();
    // Added before the boot so that errors during start-up are reported as well.
    int sink = logs.addSink([&err](const engine::LogLine& line) {
        if (line.kind == engine::LogLine::Kind::Engine || line.kind == engine::LogLine::Kind::Assertion)
            err << "moonclinic: " << line.text << '\n';
    });
    Runner runner(*options, out);
    runner.boot(launch);
    ScriptReader reader(*source, name);
    int status = runner.run(reader, err);
    // The sink refers to `err`, which belongs to the caller, while the log capture is shared and
    // lives on, so the sink must go before main() returns.
    logs.removeSink(sink);
    out.flush();
    return status;
}

}  // namespace moonclinic
