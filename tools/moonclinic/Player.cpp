/*
 * Carries out parsed script commands one at a time on the engine's driver. play() sends touches to
 * touch() and handles the rest itself; outside `together` a queued input gets a frame of its own,
 * while inside it stays queued until `end` runs one frame for all. The finger table records which
 * fingers are down and where, which decides if a move, up or cancel is possible and lets release()
 * lift what a script left behind. A failed expectation is printed to the trace here, but a refusal
 * is only stored for the caller to report.
 */
#include "moonclinic/Player.h"

#include <cmath>
#include <ostream>
#include <sstream>

#include "app/GameApplication.h"
#include "base/Log.h"
#include "testing/Driver.h"
#include "toolkit/HostBridge.h"

namespace moonclinic {

namespace {

using Kind = ScriptCommand::Kind;
using Outcome = Player::Outcome;

// `first` is the index of the X in `numbers`: a drag holds X1 Y1 X2 Y2, so 0 gives its start and 2
// its end.
engine::Vec2 point(const ScriptCommand& c, std::size_t first = 0) {
    return engine::Vec2(static_cast<float>(c.numbers[first]), static_cast<float>(c.numbers[first + 1]));
}

// Rounds up to whole frames. The small subtraction keeps floating-point error from adding a frame:
// a quotient of 30.00001 gives 30, while 30.5 gives 31. Zero seconds give no frames.
int framesFor(double seconds) {
    return static_cast<int>(std::ceil(seconds / engine::Driver::kFrame - 1e-4));
}

}  // namespace

Player::Player(engine::Driver& driver, std::ostream& out) : driver_(driver), out_(out) {}

void Player::release() {
    if (together_) {
        // The finger table already counts touches that are queued but not yet delivered, so their
        // frame runs before the cancels below.
        together_ = false;
        driver_.frames(1);
    }
    for (int finger = 1; finger <= static_cast<int>(fingers_.size()); ++finger) {
        Finger& f = fingers_[static_cast<std::size_t>(finger - 1)];
        if (!f.down) continue;
        driver_.cancel(f.at, touchId(finger));
        f.down = false;
    }
}

// Prints nothing. The reason stays readable through refusal() until the next play() clears it.
Outcome Player::refuse(std::string why) {
    refusal_ = std::move(why);
    return Outcome::Refused;
}

std::string Player::sceneNow() const {
    std::string name = driver_.runningSceneClass();
    return name.empty() ? "no scene runs" : "the running scene is " + name;
}

// Prints in the trace's own line format, and returns false so that callers can assign the result
// straight to their success flag.
bool Player::fail(const ScriptCommand& command, const std::string& why) {
    engine::TraceLine line{driver_.now(), "FAIL", "line " + std::to_string(command.line) + " \"" + printable(command.source, 200) + "\": " + why};
    out_ << line.text() << '\n';
    out_.flush();
    return false;
}

bool Player::until(const ScriptCommand& command, const std::function<bool()>& holds,
                   const std::function<std::string()>& state) {
    int limit = framesFor(command.numbers[0]);
    // The condition is tested before the first frame and again after each one. One that already
    // holds takes no game time, and a limit of 3 frames allows four tests. `state` is called only
    // on a timeout, so it describes the game at that moment.
    for (int frame = 0; !holds(); ++frame) {
        if (frame >= limit)
            return fail(command, "not so after " + engine::formatString("%g", command.numbers[0]) + " s; " + state());
        driver_.frames(1);
    }
    return true;
}

// A finger's touch: by itself it runs its frames; inside `together` it is only queued.
Outcome Player::touch(const ScriptCommand& c) {
    engine::Driver& d = driver_;
    // Fingers count from 1 and the array from 0. The script parser lets through 1 to 10 only,
    // which is what keeps this index in range.
    Finger& finger = fingers_[static_cast<std::size_t>(c.finger - 1)];
    const int id = touchId(c.finger);
    // A down for a finger still down starts its touch over, as the engine's dispatch does.
    const bool continues = c.kind == Kind::Move || c.kind == Kind::Up || c.kind == Kind::Cancel;
    // Refused before anything is queued or recorded, so the game and the finger table stay as they
    // were.
    if (continues && !finger.down) return refuse("finger " + std::to_string(c.finger) + " is not down");

    switch (c.kind) {
        case Kind::Tap:
            if (together_)
                d.queueTap(point(c), id);
            else
                d.tap(point(c), id);
            finger.at = point(c);
            break;
        case Kind::Down:
        case Kind::Move:
        case Kind::Up: {
            // The driver's phase numbers as used here: 0 down, 1 move, 2 up, and 3 for the cancel
            // below.
            const int phase = c.kind == Kind::Down ? 0 : c.kind == Kind::Move ? 1 : 2;
            d.queueTouch(phase, point(c), id);
            if (!together_) d.frames(1);
            // Recorded when queued, not when delivered, so a `down` followed by a `move` of the
            // same finger is accepted within one `together`.
            finger.down = c.kind != Kind::Up;
            finger.at = point(c);
            break;
        }
        case Kind::Cancel:
            // A cancel has no coordinates in the script, so it goes out at the finger's last
            // recorded point.
            d.queueTouch(3, finger.at, id);
            if (!together_) d.frames(1);
            finger.down = false;
            break;
        case Kind::Drag:
            // The parser fills `numbers[4]` with the given seconds or the default. A drag or rub
            // inside `together` was already refused by play(), so neither needs the queued form.
            d.drag(point(c), point(c, 2), c.numbers[4], id);
            finger.at = point(c, 2);
            break;
        case Kind::Rub: {
            // A finger already down rubs and stays down; otherwise the rub puts one down at the
            // centre and lifts it at the last point.
            const float radius = static_cast<float>(c.numbers[2]);
            d.rub(point(c), radius, c.count, c.numbers[3], id, !finger.down);
            // Moves alternate sides, starting at -R. With X 100, R 20 and N 3 the last move has
            // index 2, which is even, so the finger ends at 80; with N 4 it ends at 120. With N 0
            // a finger already down keeps its recorded place.
            if (c.count > 0) finger.at = point(c) + engine::Vec2((c.count - 1) % 2 == 0 ? -radius : radius, 0);
            else if (!finger.down) finger.at = point(c);
            break;
        }
        default: break;
    }
    return Outcome::Played;
}

Outcome Player::play(const ScriptCommand& c) {
    engine::Driver& d = driver_;
    refusal_.clear();
    // ScriptReader makes the same check while reading, but play() can also be given commands that
    // came from elsewhere. It stands before the touch branch so that it covers drag and rub.
    if (together_ && c.kind != Kind::End && !ScriptCommand::sharesFrame(c.kind))
        return refuse(std::string(ScriptCommand::nameOf(c.kind)) + " cannot be inside together");
    if (ScriptCommand::isTouch(c.kind)) {
        Outcome outcome = touch(c);
        out_.flush();
        return outcome;
    }
    bool ok = true;
    switch (c.kind) {
        case Kind::Together:
            if (together_) return refuse("together cannot nest inside together");
            together_ = true;
            break;
        case Kind::End:
            if (!together_) return refuse("end without together");
            together_ = false;
            // This one frame delivers everything queued since `together`.
            d.frames(1);
            break;
        case Kind::Wait: d.advance(c.numbers[0]); break;
        case Kind::Frames: d.frames(c.count); break;
        case Kind::Back:
            d.queueBack();
            if (!together_) d.frames(1);
            break;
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
            // Without an application object the command still takes its frame.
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
            // The tree is split so that each of its lines carries the time and the word "dump" and
            // can be told from other trace lines.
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
            // `holds` asks the driver afresh after every frame, so a scene change during the wait
            // is seen.
            ok = until(c, [&] { return d.runningSceneClass() == c.text; }, [this] { return sceneNow(); });
            break;
        case Kind::UntilNode:
            ok = until(c, [&] { return d.findByClass(c.text) != nullptr; },
                       [&] { return "no " + c.text + " in the running scene; " + sceneNow(); });
            break;
        default: break;
    }
    // Flushed after each command, so the trace is complete up to here even if the next command
    // never returns.
    out_.flush();
    return ok ? Outcome::Played : Outcome::Failed;
}

}  // namespace moonclinic
