#pragma once
#include <string>
#include <vector>

#include "base/Geometry.h"
#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Label;
class Node;
class ProgressTimer;
class SkeletonNode;
class Sprite;
class Touch;
}  // namespace engine

class HintAnimation;
class ParticleSetup;
class Treat_ment_board;
namespace engine {
class FiniteTimeAction;
}  // namespace engine

// The reward layers of the eye scenes, one each; set by the scene's init and used only there.
extern ParticleSetup* eye_drop_two;
extern ParticleSetup* eye_drop_three;
extern ParticleSetup* eye_sort_vision;
extern ParticleSetup* eye_ortho;
extern ParticleSetup* eye_exam;
extern ParticleSetup* eye_color_blind;
extern ParticleSetup* eye_color_computer;
extern ParticleSetup* eye_laser;
extern ParticleSetup* eye_frame;
extern ParticleSetup* eye_complated;

/// One animation of an idle chain.
struct IdleStep {
    const char* name;
    bool loop;
};
/// One idle chain: the first animation is set, the others queued; `sound` (or null) plays once.
struct IdleChain {
    std::vector<IdleStep> steps;
    const char* sound = nullptr;
};

/// What differs between the eye scenes in the frame they share.
struct EyeFrameValues {
    const char* className;                 ///< the analytics screen is "Moonclinic : " + this
    ParticleSetup** reward = nullptr;      ///< the reward layer's global; null: none
    int rewardZ = 101;
    int boardStep = 0;                     ///< the board's step when the scene's task ends; 0: no board
    /// Whether the scene has the invisible lock copy and switches input off for 2.5 s at the
    /// start (the first scene and the end scene have neither).
    bool startLock = true;
    /// Whether the scene sets `which_level` (the end scene keeps it as the eye scenes left it).
    bool setsLevel = true;
    /// Whether the scene has the home button (the end scene has buttons of its own).
    bool hasHome = true;
    // The patient.
    const char* json = "EYE_Character.json";
    const char* atlas = "EYE_Character.atlas";
    float patientScale = 0.8f;             ///< times POSX horizontally and POSY vertically
    engine::Vec2 patientPosition;          ///< design units
    int patientZ = 3;
    const char* firstAnimation = "Idle";
    bool firstLoops = true;
    std::vector<const char*> hiddenSlots = {"Chair", "1", "2", "3", "4", "5", "6"};
    // The home button: (homeX + homeSide * iphoneOffset, homeY), x and y in design units.
    float homeX = 77, homeY = 706, homeSide = -1;
    // Voices.
    const char* openingVoice = "";
    const char* secondVoice = nullptr;
    float secondDelay = 0, secondLength = 0;
    // Idle animations: three chains (or none), the interval and the first run (negative: the
    // length of the first animation).
    const IdleChain* idleChains = nullptr;
    float idleInterval = 5.0f, idleFirst = 2.0f;
    bool perFrameUpdate = false;
};

/// The frame the ten eye scenes share: the set-up order, the start lock, the whole-dispatch
/// input switches, the home button and back key, the step-done sequence that opens the progress
/// board, the patient's reactions and idle animations, the praise voice and the answer shuffle.
///
/// While `lockCopy` (in the first scene `background`) runs an action the scene ignores touches;
/// while the board (tag BoardTag) is a child the scene's handlers return at once.
class EyeScene : public SceneLayer {
public:
    /// Forgets the scene's reward-layer global when it still names this scene's layer.
    ~EyeScene() override;
    /// Does nothing unless the scene asks for it (the two typing scenes keep the running
    /// scene's vertical scale at 1.0).
    void update(float dt) override;
    /// The back key (code 6): all effects stop, then the level select through the round fade.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// Keeps the touch point.
    void onTouchesMoved(engine::Touch* touch, engine::Event* event) override;
    /// Keeps the touch point and logs it unless the board is up.
    void onTouchesEnded(engine::Touch* touch, engine::Event* event) override;

    /// The opening voice once (its id kept), then the second voice as a sound action on the layer.
    virtual void Start_Vocal();
    /// "otherbutton.mp3" once.
    void Tap_Sound();
    /// An effect with no file: silent.
    void Entry_Sound();
    /// One idle animation chain of the patient, drawn at random.
    void idel_aniamtion();
    /// Adds the progress board over the scene and opens it at the scene's step.
    virtual void open_treatment();
    /// One of six praise voices at random, cutting the scene's previous voice.
    virtual void apppri_vocal();
    /// One shuffling pass over a[1..n].
    static void shuffle(int* a, unsigned n);
    /// a[1..n] = 1..n, then the repeated passes (15 to 14 + `bound` of them, drawn anew at each test).
    static void fillShuffled(int* a, unsigned n, unsigned bound);

    /// The room; in the drop scenes its opacity is the phase.
    engine::Sprite* background = nullptr;
    /// The invisible copy of the room that runs the start lock (null in the first scene).
    engine::Sprite* lockCopy = nullptr;
    /// The girl.
    engine::SkeletonNode* patient = nullptr;
    /// The hint overlay (null where the scene has none).
    HintAnimation* hintLayer = nullptr;
    /// "Setting_menu.png": back to the level select.
    engine::Sprite* homeButton = nullptr;
    /// The progress board once open_treatment has added it.
    Treat_ment_board* board = nullptr;
    /// Effect id of the scene's last voice.
    unsigned vocalId = 0;
    /// Horizontal shift of the home button: 130 on the tall screen class, 60 on the other, else 0.
    float iphoneOffset = 0;

protected:
    /// The scene's values.
    virtual const EyeFrameValues& frame() const = 0;
    /// Makes the reward layer, kept in `global` and added at `z`.
    void addRewardLayer(ParticleSetup** global, int z);

    /// Set-up steps before the scene's own nodes: the layer, analytics and promotion calls,
    /// `which_level`, the offset, the reward layer, the room and its lock copy, the patient and
    /// its hidden slots. False only when the layer's set-up fails.
    bool initFrame();
    /// Set-up steps after them: the home button, the voices, the start lock, the back key, the
    /// touch listener, the per-frame and idle timers and the squeeze of the tall screen class,
    /// each as far as the scene's values have it.
    void finishFrame();
    /// A hint overlay at z 101 whose one-way arrow, turned by `angle`, slides for ever from
    /// (x1, y1) to (x2, y2) (design units) after `delay`.
    HintAnimation* addHint(int angle, float delay, float x1, float y1, float x2, float y2, float moveTime = 1.0f);
    /// Points `hint` at a new slide (its actions stopped first), for ever.
    static void pointHint(HintAnimation* hint, int angle, float delay, float x1, float y1, float x2, float y2,
                          float moveTime = 1.0f);

    /// The node whose running action is the start lock.
    engine::Node* lockNode() const;
    /// Whether the board is up.
    bool boardUp() const;
    /// Whether a new touch is to be ignored: the board is up or the start lock runs.
    bool touchBlocked() const;
    /// When the touch is on the home button, leaves for the level select and returns true.
    bool tappedHome();
    /// All effects stop, the tap sound, then the level select through the round fade.
    void goHome();
    /// Leaves for the level select through the 0.25 s white round fade.
    bool leaveForLevelSelect(const SceneExit& how = {});
    /// Leaves for the scene `make` builds (through the 0.25 s white round fade when `fade`);
    /// running voices go on.
    bool changeScene(engine::Scene* (*make)(), bool fade);
    /// A held tool whose lift was lost goes home and the home button shows again.
    void toolLiftLost() override;

    /// The step-done pair: the dispatch off until 1.75 s from now, the board 0.2 s from now.
    void stepDone();
    /// Cancels a pending open_treatment and schedules it once after 0.2 s.
    void openBoardSoon();
    /// The board added at z 1001 under BoardTag (kept in `board`).
    void addBoard();
    /// Sets the board's step and opens it.
    void openBoard();

    /// The patient's reaction, only while she runs no action: "Happy" or "Sad_EB" with its sound,
    /// the idle timer rescheduled after it and a busy mark for its length.
    void react(bool happy);
    /// Cancels a pending praise voice and schedules one after `delay`.
    void praiseSoon(float delay);
    /// Restarts the idle timer: every `interval` seconds, first after `first`.
    void restartIdle(float interval, float first);
    /// Plays `file` once, stopping the scene's previous voice, and keeps its id.
    void playVoice(const std::string& file);
    /// Plays `file` once with the default parameters; returns its id.
    static unsigned playOnce(const std::string& file);
    /// Stops every effect.
    static void stopAllSounds();
    /// A sprite of `file` at the design point (x, y) under `parent`, scaled (POSX, POSY), at `z`.
    engine::Sprite* addSprite(const char* file, float x, float y, int z = 0);
    /// The thought bubble "EYE_EE_Thinking-Popup.png" at (x, y), z, scaled 0.7, with `text` in the
    /// system font at `size` at (211, 107) of its own space (z 5); the label in `label`.
    engine::Sprite* addBubble(float x, float y, int z, const std::string& text, float size, engine::Label** label);
    /// A vertical bar over "EYE_laser_progress.png" at (948, 363), z 10, empty, beside its frame.
    engine::ProgressTimer* addProgressBar(engine::Sprite** frameSprite);

private:
    /// The global that names this scene's reward layer, or null.
    ParticleSetup** rewardGlobal_ = nullptr;
};

/// The eye clinic's way on: `from` leaves for the scene `make` builds, directly or through the
/// 0.25 s white round fade.
bool leaveEyeScene(SceneLayer* from, engine::Scene* (*make)(), bool fade, const SceneExit& how);

/// The factories over the eye-scene frame.
template <class T>
using EyeSceneTemplate = SceneTemplate<T, EyeScene>;
