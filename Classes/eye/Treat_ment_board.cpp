/*
 * Shows the ticked treatment list and leads from one eye scene to the next. The opening scene must
 * set treatmentStep before it calls open_layer, since that value decides the board's height, the
 * ticks and the way out. init leaves the layer and its ticks at scale 0, and open_layer then grows
 * them on a timed schedule. A tap on the next button goes to the end scene after the last row, and
 * otherwise through the table in leaveNext.
 */
#include "eye/Treat_ment_board.h"

#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "eye/EyeScene.h"
#include "eye/Eye_complated_Screen.h"
#include "eye/Velmira_eye_color_blind.h"
#include "eye/Velmira_eye_computer_check.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "eye/Velmira_eye_frame.h"
#include "eye/Velmira_eye_laser.h"
#include "eye/Velmira_eye_sort_vision.h"
#include "scene/Sprite.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"

using namespace engine;

namespace {

// The next button's way on: its click, and the finished scene's voice goes on.
constexpr SceneExit kNext{.click = true, .stopSounds = false};
// Heights of rows 1 to 8 (index 0 unused).
constexpr float kRowY[Treat_ment_board::kRows + 1] = {0, 604, 558, 514, 468, 423, 378, 333, 287};
constexpr float kTickX = 670;

// Takes design coordinates and scales the picture by the same two factors, so its place and size
// fit the window together.
Sprite* boardSprite(Node* parent, const char* file, float x, float y) {
    Sprite* sprite = createSprite(parent, file, designPoint(x, y));
    sprite->setScale(POSX(), POSY());
    return sprite;
}

}  // namespace

bool Treat_ment_board::init() {
    if (!initScene(std::string(kScreenPrefix) + "Treat_ment_board")) return false;
    backdrop = boardSprite(this, "Story_view_back-bg.png", 512, 384);
    backdrop->setScale(POSX() * 1.35f, POSY() * 1.35f);
    panel = boardSprite(this, "EYE_EE_Tool_complated_PANEL.png", 512, 384);
    // The ticks start at scale 0 and are placed in the second loop. They must exist for every row
    // from 1 to kRows, because open_layer uses these pointers without a test.
    for (int i = 1; i <= kRows; ++i) {
        tickFirst[i] = createSprite(this, "EYE_EE_Tool_complated_1.png", Vec2::ZERO);
        tickFirst[i]->setScale(0);
        tickSecond[i] = createSprite(this, "EYE_EE_Tool_complated_2.png", Vec2::ZERO);
        tickSecond[i]->setScale(0);
    }
    for (int i = 1; i <= kRows; ++i) {
        tickFirst[i]->setPosition(designPoint(kTickX, kRowY[i]));
        tickSecond[i]->setPosition(designPoint(kTickX, kRowY[i]));
    }
    nextButton = boardSprite(this, "EYE_EE_Tool_complated_next.png", 389, 158);
    menuButton = boardSprite(this, "Setting_menu.png", 635, 160);
    scheduleOnce(&Treat_ment_board::Start_Vocal, 1.0f);
    addLateKeyBack(1.0f);
    addTouchListener();
    setScale(0);
    return true;
}

void Treat_ment_board::open_layer() {
    // Only the end height of the layer's own scaling differs: steps 2 and 5 finish at 0.9 of the
    // full height, which squeezes all the children with it.
    const float height = (treatmentStep == 2 || treatmentStep == 5) ? 0.9f : 1.0f;
    setScale(0);
    runAction(Sequence::create(DelayTime::create(0.25f), EaseBackInOut::create(ScaleTo::create(0.5f, 1.0f, height)),
                               nullptr));
    // A step the board has no row for ticks nothing (the rows are read only from 1 to 8).
    if (!isRow(treatmentStep)) return;
    // Earlier rows are ticked at once and only the current one is animated. With step 3, rows 1
    // and 2 have full ticks from the start and row 3 pops in later.
    for (int i = 1; i < treatmentStep; ++i) {
        tickSecond[i]->setScale(1.0f);
        tickFirst[i]->setScale(1.0f);
    }
    // The board is fully open at 0.75 s (0.25 wait plus 0.5 growth). The first picture then grows
    // from 1.0 to 1.25 s and the second from 1.25 to 1.5 s, so they follow one another without
    // overlapping.
    Sprite* second = tickSecond[treatmentStep];
    second->stopAllActions();
    second->runAction(Sequence::create(DelayTime::create(1.25f),
                                       EaseBackInOut::create(ScaleTo::create(0.25f, 1.0f, 1.0f)), nullptr));
    Sprite* first = tickFirst[treatmentStep];
    first->stopAllActions();
    first->runAction(Sequence::create(DelayTime::create(1.0f),
                                      EaseBackInOut::create(ScaleTo::create(0.25f, 1.0f, 1.0f)), nullptr));
}

bool Treat_ment_board::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touched(nextButton) && nextButton->isVisible()) {
        // The press shows through the fade: it starts once the scene's work is stopped.
        if (treatmentStep == kRows ? leaveEyeScene(this, &Eye_complated_Screen::createScene, true, kNext) : leaveNext())
            ScaleInOutEffectOnce(nextButton);
    } else if (touched(menuButton)) {
        ScaleInOutEffectOnce(nextButton);
        TapSound();
    }
    return true;
}

void Treat_ment_board::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

// The result is dropped here. Unlike the next button, this path has no case for step 8, so it does
// nothing after the last row.
void Treat_ment_board::navigate() { leaveNext(); }

bool Treat_ment_board::leaveNext() {
    struct Next {
        Scene* (*make)();
        bool fade;
    };
    // By the step just done (index 0 unused).
    static constexpr Next kNextScene[kRows] = {
        {nullptr, false},
        {&Velmira_eye_sort_vision::createScene, false},
        {&Velmira_eye_direct_ortho::createScene, false},
        {&Velmira_eye_exam::createScene, true},
        {&Velmira_eye_color_blind::createScene, false},
        {&Velmira_eye_computer_check::createScene, false},
        {&Velmira_eye_laser::createScene, true},
        {&Velmira_eye_frame::createScene, true},
    };
    // This test must come before the lookup. The table has kRows entries, 0 to 7, so step 8 would
    // read past its end and step 0 would hand on a null factory. Step 3, for instance, gives the
    // exam scene with a fade.
    if (treatmentStep < 1 || treatmentStep >= kRows) return false;
    const Next& next = kNextScene[treatmentStep];
    return leaveEyeScene(this, next.make, next.fade, kNext);
}

void Treat_ment_board::Start_Vocal() { AudioEngine::getInstance()->playEffect(""); }

void Treat_ment_board::Tap_Sound() { AudioEngine::getInstance()->playEffect("otherbutton.mp3"); }

void Treat_ment_board::Entry_Sound() { AudioEngine::getInstance()->playEffect(""); }
