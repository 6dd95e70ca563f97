#include "moonclinic/Runner.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <system_error>

#include "app/GameApplication.h"
#include "app/LibraryInit.h"
#include "base/Log.h"
#include "runtime/Director.h"
#include "scene/Scene.h"
#include "testing/Driver.h"
#include "toolkit/HostBridge.h"

namespace moonclinic {

namespace {

using Kind = ScriptCommand::Kind;

engine::Vec2 point(const ScriptCommand& c, std::size_t first = 0) {
    return engine::Vec2(static_cast<float>(c.numbers[first]), static_cast<float>(c.numbers[first + 1]));
}

int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds / engine::Driver::kFrame - 1e-4));
}

std::string absolute(const std::string& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full.lexically_normal().string();
}

}  // namespace

Runner::Runner(RunnerOptions options, std::ostream& out) : options_(std::move(options)), out_(out) {}

Runner::~Runner() = default;

void Runner::launchGame() {
    moonclinic_library_init(nullptr);
    if (GameApplication* app = GameApplication::getInstance()) app->run();
}

void Runner::boot(const std::function<void()>& launch) {
    engine::DriverOptions driverOptions;
    driverOptions.dataDir = options_.dataDir;
    for (const auto& dir : CommandLine::searchPaths(options_)) driverOptions.assetPaths.push_back(absolute(dir));
    driverOptions.seed = options_.seed;
    driverOptions.language = options_.language;
    driverOptions.traceLog = options_.log;
    driver_.reset();
    driver_ = std::make_unique<engine::Driver>(driverOptions);
    driver_->setTraceListener([this](const engine::TraceLine& line) { out_ << line.text() << '\n'; });
    fingerDown_ = false;
    driver_->boot(launch);
    out_.flush();
}

std::string Runner::sceneNow() const {
    std::string name = driver_->runningSceneClass();
    return name.empty() ? "no scene runs" : "the running scene is " + name;
}

bool Runner::fail(const ScriptCommand& command, const std::string& why) {
    engine::TraceLine line{driver_->now(), "FAIL", "line " + std::to_string(command.line) + " \"" + printable(command.source, 200) + "\": " + why};
    out_ << line.text() << '\n';
    out_.flush();
    return false;
}

bool Runner::until(const ScriptCommand& command, const std::function<bool()>& holds,
                   const std::function<std::string()>& state) {
    int limit = framesFor(command.numbers[0]);
    for (int frame = 0; !holds(); ++frame) {
        if (frame >= limit)
            return fail(command, "not so after " + engine::formatString("%g", command.numbers[0]) + " s; " + state());
        driver_->frames(1);
    }
    return true;
}

bool Runner::play(const ScriptCommand& c) {
    engine::Driver& d = *driver_;
    bool ok = true;
    switch (c.kind) {
        case Kind::Wait: d.advance(c.numbers[0]); break;
        case Kind::Frames: d.frames(c.count); break;
        case Kind::Tap: d.tap(point(c)); break;
        case Kind::Down:
            d.down(point(c));
            fingerDown_ = true;
            break;
        case Kind::Move: d.move(point(c)); break;
        case Kind::Up:
            d.up(point(c));
            fingerDown_ = false;
            break;
        case Kind::Drag:
            d.drag(point(c), point(c, 2), c.numbers[4]);
            fingerDown_ = false;
            break;
        case Kind::Rub:
            // A finger already down (a `down` before) rubs and stays down; otherwise the rub
            // puts one down at the centre and lifts it at the last point.
            d.rub(point(c), static_cast<float>(c.numbers[2]), c.count, c.numbers[3], 0, !fingerDown_);
            break;
        case Kind::Back: d.back(); break;
        case Kind::Host:
            // The natives post their work to the main-thread queue themselves, as when the
            // host calls them from its own thread; the next frame runs it.
            if (c.text == "ScaleMyView")
                HostBridge::ScaleMyView(c.argument);
            else if (c.text == "isAdColonyAdAvailable")
                HostBridge::isAdColonyAdAvailable();
            else if (c.text == "AdColonyVideoShown")
                HostBridge::AdColonyVideoShown();
            else
                HostBridge::saveShareCallback();
            d.frames(1);
            break;
        case Kind::Background:
        case Kind::Foreground:
            if (GameApplication* app = GameApplication::getInstance()) {
                if (c.kind == Kind::Background)
                    app->applicationDidEnterBackground();
                else
                    app->applicationWillEnterForeground();
            }
            d.frames(1);
            break;
        case Kind::Type:
            if (!d.type(c.text)) ok = fail(c, "no edit box is being edited");
            break;
        case Kind::Return:
            if (!d.pressReturn()) ok = fail(c, "no edit box is being edited");
            break;
        case Kind::Snapshot:
            if (!d.runningScene())
                ok = fail(c, "no scene runs");
            else if (!d.snapshot(c.text))
                ok = fail(c, "cannot write \"" + c.text + "\"");
            break;
        case Kind::Dump: {
            std::string time = engine::formatString("%.3f", d.now());
            std::istringstream tree(d.dumpTree());
            for (std::string line; std::getline(tree, line);) out_ << time << " dump " << line << '\n';
            break;
        }
        case Kind::ExpectScene:
            if (d.runningSceneClass() != c.text) ok = fail(c, sceneNow());
            break;
        case Kind::ExpectNode:
            if (!d.findByClass(c.text)) ok = fail(c, "no " + c.text + " in the running scene; " + sceneNow());
            break;
        case Kind::UntilScene:
            ok = until(c, [&] { return d.runningSceneClass() == c.text; }, [this] { return sceneNow(); });
            break;
        case Kind::UntilNode:
            ok = until(c, [&] { return d.findByClass(c.text) != nullptr; },
                       [&] { return "no " + c.text + " in the running scene; " + sceneNow(); });
            break;
    }
    out_.flush();
    return ok;
}

int Runner::run(const Script& script) {
    for (const auto& command : script.commands())
        if (!play(command)) return kFailed;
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

    std::string text;
    std::string name;
    if (options->script == "-") {
        name = "<stdin>";
        std::ostringstream all;
        all << in.rdbuf();
        text = all.str();
    } else {
        name = options->script;
        // A folder opens and reads as nothing; it must not pass as an empty script.
        std::error_code folderCheck;
        bool folder = std::filesystem::is_directory(options->script, folderCheck);
        std::ifstream file(options->script, std::ios::binary);
        std::ostringstream all;
        if (file && !folder) all << file.rdbuf();
        if (folder || !file || file.bad()) {
            err << "moonclinic: cannot read the script \"" << options->script << "\"\n";
            return kUsage;
        }
        text = all.str();
    }
    // The whole script is read first, so a bad line stops the run before anything plays.
    ScriptError scriptError;
    auto script = Script::parse(text, name, &scriptError);
    if (!script) {
        err << "moonclinic: " << scriptError.message() << '\n';
        return kUsage;
    }

    std::error_code ec;
    options->dataDir = absolute(options->dataDir);
    std::filesystem::create_directories(options->dataDir, ec);
    if (!std::filesystem::is_directory(options->dataDir, ec)) {
        err << "moonclinic: cannot create the data folder \"" << options->dataDir << "\"\n";
        return kUsage;
    }

    // Read errors and assertion reports (a malformed file, a missing bone) go to the error stream,
    // so they show whether or not the trace carries the log.
    auto& logs = engine::LogCapture::instance();
    int sink = logs.addSink([&err](const engine::LogLine& line) {
        if (line.kind == engine::LogLine::Kind::Engine || line.kind == engine::LogLine::Kind::Assertion)
            err << "moonclinic: " << line.text << '\n';
    });
    Runner runner(*options, out);
    runner.boot(launch);
    int status = runner.run(*script);
    logs.removeSink(sink);
    out.flush();
    return status;
}

}  // namespace moonclinic
