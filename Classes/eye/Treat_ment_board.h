#pragma once
#include <array>

#include "runtime/EventKeyboard.h"
#include "toolkit/SceneTemplate.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

/// The eye clinic's progress board: eight treatment rows, those done before ticked, the row of
/// the step just done ticked with a short pop, and a next button that opens the next eye scene
/// (after step 8 the end scene). An eye scene adds it over itself at z 1001 under BoardTag.
class Treat_ment_board : public SceneTemplate<Treat_ment_board> {
public:
    /// Rows of the board.
    static constexpr int kRows = 8;

    /// Builds the board, scaled to nothing until open_layer; false only when the layer fails.
    bool init() override;
    /// Every key is ignored; the scene behind the board answers the back key.
    void onKeyReleased(engine::EventKeyboard::KeyCode keyCode, engine::Event* event) override;
    /// The next button, or the menu picture that only points at it.
    bool onTouchesBegan(engine::Touch* touch, engine::Event* event) override;

    /// Scales the board in and ticks the rows up to `treatmentStep`; a step outside 1 to 8
    /// ticks nothing.
    void open_layer();
    /// Opens the scene of the step after `treatmentStep` (1 to 7); other values do nothing.
    void navigate();
    /// Silent: an effect with no file.
    void Start_Vocal();
    /// "otherbutton.mp3"; nothing calls it.
    void Tap_Sound();
    /// Silent; nothing calls it.
    void Entry_Sound();

    /// The step just finished, 1 to 8; 0 until the opening scene sets it.
    int treatmentStep = 0;
    engine::Sprite* backdrop = nullptr;
    engine::Sprite* panel = nullptr;
    /// The row pictures, entries 1 to 8 used.
    std::array<engine::Sprite*, 20> tickSecond{};
    std::array<engine::Sprite*, 20> tickFirst{};
    engine::Sprite* nextButton = nullptr;
    engine::Sprite* menuButton = nullptr;

private:
    /// Leaves for the scene after `treatmentStep` (1 to 7); false for other steps or when the
    /// scene's way out was already taken.
    bool leaveNext();
    /// Whether `step` names a row of the board.
    static bool isRow(int step) { return step >= 1 && step <= kRows; }
};
