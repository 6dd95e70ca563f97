#pragma once
#include <array>
#include <functional>
#include <iosfwd>
#include <string>

#include "base/Geometry.h"
#include "moonclinic/Script.h"

namespace engine {
class Driver;
}

namespace moonclinic {

/// Plays script commands on a driver: each finger's touch by its own id, the commands between
/// `together` and `end` queued for one frame, and expectations checked against the game.
class Player {
public:
    /// How a command went.
    enum class Outcome {
        Played,   ///< done
        Failed,   ///< an expectation did not hold; the FAIL line is printed
        Refused,  ///< the script asked for what cannot be (a finger not down); see refusal()
    };

    /// A player on `driver` that prints dumps and FAIL lines to `out`. Every finger starts up.
    Player(engine::Driver& driver, std::ostream& out);

    /// Plays one command.
    Outcome play(const ScriptCommand& command);
    /// Why the last command was refused.
    const std::string& refusal() const { return refusal_; }

    /// Lets go of a script left halfway: an open `together` is played, then every finger still
    /// down is taken away where it last was; a frame each.
    void release();

private:
    /// The touch id the engine sees for `finger`.
    static int touchId(int finger) { return finger - 1; }

    struct Finger {
        bool down = false;
        engine::Vec2 at{};
    };

    Outcome touch(const ScriptCommand& c);
    Outcome refuse(std::string why);
    bool fail(const ScriptCommand& command, const std::string& why);
    bool until(const ScriptCommand& command, const std::function<bool()>& holds, const std::function<std::string()>& state);
    std::string sceneNow() const;

    engine::Driver& driver_;
    std::ostream& out_;
    std::array<Finger, 10> fingers_{};
    bool together_ = false;
    std::string refusal_;
};

}  // namespace moonclinic
