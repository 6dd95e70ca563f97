#include "eye/Treat_ment_board.h"

#include "actions/DelayTime.h"
#include "actions/EaseBackInOut.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "core/DesignSpace.h"
#include "audio/AudioEngine.h"
#include "eye/Eye_complated_Screen.h"
#include "eye/Velmira_eye_color_blind.h"
#include "eye/Velmira_eye_computer_check.h"
#include "eye/Velmira_eye_direct_ortho.h"
#include "eye/Velmira_eye_exam.h"
#include "eye/Velmira_eye_frame.h"
#include "eye/Velmira_eye_laser.h"
#include "eye/Velmira_eye_sort_vision.h"
#include "runtime/Director.h"
#include "scene/Sprite.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/TransitionRoundFade.h"

using namespace engine;

namespace {

const Color3B kWhite(255, 255, 255);
// Heights of rows 1 to 8 (index 0 unused).
constexpr float kRowY[Treat_ment_board::kRows + 1] = {0, 604, 558, 514, 468, 423, 378, 333, 287};
constexpr float kTickX = 670;

Sprite* boardSprite(Node* parent, const char* file, float x, float y) {
    Sprite* sprite = createSprite(parent, file, designPoint(x, y));
    sprite->setScale(POSX(), POSY());
    return sprite;
}

void replaceWith(Scene* scene, bool fade) {
    Director* director = Director::getInstance();
    director->replaceScene(fade ? TransitionRoundFade::create(0.25f, scene, kWhite) : scene);
}

}  // namespace

bool Treat_ment_board::init() {
    if (!initScene(std::string(kScreenPrefix) + "Treat_ment_board")) return false;
    backdrop = boardSprite(this, "Story_view_back-bg.png", 512, 384);
    backdrop->setScale(POSX() * 1.35f, POSY() * 1.35f);
    panel = boardSprite(this, "EYE_EE_Tool_complated_PANEL.png", 512, 384);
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
    const float height = (treatmentStep == 2 || treatmentStep == 5) ? 0.9f : 1.0f;
    setScale(0);
    runAction(Sequence::create(DelayTime::create(0.25f), EaseBackInOut::create(ScaleTo::create(0.5f, 1.0f, height)),
                               nullptr));
    // A step the board has no row for ticks nothing (the rows are read only from 1 to 8).
    if (!isRow(treatmentStep)) return;
    for (int i = 1; i < treatmentStep; ++i) {
        tickSecond[i]->setScale(1.0f);
        tickFirst[i]->setScale(1.0f);
    }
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
    if (nextButton->getBoundingBox().containsPoint(touchPoint) && nextButton->isVisible()) {
        ScaleInOutEffectOnce(nextButton);
        TapSound();
        if (treatmentStep == kRows)
            replaceWith(Eye_complated_Screen::createScene(), true);
        else
            navigate();
    } else if (menuButton->getBoundingBox().containsPoint(touchPoint)) {
        ScaleInOutEffectOnce(nextButton);
        TapSound();
    }
    return true;
}

void Treat_ment_board::onTouchesMoved(Touch* touch, Event*) { storeTouch(touch); }

void Treat_ment_board::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    logTouchPoint();
}

void Treat_ment_board::onKeyReleased(EventKeyboard::KeyCode, Event*) {}

void Treat_ment_board::navigate() {
    switch (treatmentStep) {
        case 1: replaceWith(Velmira_eye_sort_vision::createScene(), false); break;
        case 2: replaceWith(Velmira_eye_direct_ortho::createScene(), false); break;
        case 3: replaceWith(Velmira_eye_exam::createScene(), true); break;
        case 4: replaceWith(Velmira_eye_color_blind::createScene(), false); break;
        case 5: replaceWith(Velmira_eye_computer_check::createScene(), false); break;
        case 6: replaceWith(Velmira_eye_laser::createScene(), true); break;
        case 7: replaceWith(Velmira_eye_frame::createScene(), true); break;
        default: break;
    }
}

void Treat_ment_board::Start_Vocal() { AudioEngine::getInstance()->playEffect(""); }

void Treat_ment_board::Tap_Sound() { AudioEngine::getInstance()->playEffect("otherbutton.mp3"); }

void Treat_ment_board::Entry_Sound() { AudioEngine::getInstance()->playEffect(""); }
