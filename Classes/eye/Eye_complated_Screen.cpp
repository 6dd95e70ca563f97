/*
 * Closes the eye clinic: a table of frame values sets up the patient and her idle motion, and init
 * adds the thank-you bubble and two buttons between initFrame and finishFrame. The spectacles on
 * show come from the global eye_frame_value. Each button, and navigate, leaves through a shared
 * helper, and a button pops only when its helper reports that the exit was accepted.
 */
#include "eye/Eye_complated_Screen.h"

#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "eye/EyeTables.h"
#include "menus/Level_Screen.h"
#include "menus/Story_view.h"
#include "runtime/Director.h"
#include "scene/Label.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/Sounds.h"
#include "toolkit/Utilities.h"

using namespace engine;

namespace {

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Eye_complated_Screen";
    v.reward = &eye_complated;
    v.startLock = false;
    v.setsLevel = false;
    v.hasHome = false;
    v.patientPosition = Vec2(405, -375);
    v.firstAnimation = "Standing_Idle_EB";
    v.firstLoops = false;
    v.idleChains = eye_tables::kEndIdle;
    v.idleInterval = 5.5f;
    v.idleFirst = -1;
    return v;
}();

}  // namespace

const EyeFrameValues& Eye_complated_Screen::frame() const { return kFrame; }

bool Eye_complated_Screen::init() {
    if (!initFrame()) return false;
    thinkPopup = addBubble(614, 588, 5, "I can see better now\n         Thank you", 38, &thinkLabel);
    // Zero means that no spectacles were picked, so the first pair stands in and the global itself
    // is changed. The number is also the slot's name: 0 becomes 1 and shows slot "1".
    if (eye_frame_value == 0) eye_frame_value = 1;
    ShowSlot(patient, getFormatedString("%d", eye_frame_value));
    menuButton = addSprite("Setting_menu.png", 882, 94, 10);
    replayButton = addSprite("Setting_Replay.png", 762, 94, 10);
    finishFrame();
    return true;
}

void Eye_complated_Screen::Start_Vocal() {
    eye_complated->ResetParticle(true, designPoint(512, 384), 0);
    playOnce("Now her eye are looks good, thanks for your help.mp3");
}

bool Eye_complated_Screen::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    // The menu is tested first, so one touch can never start both exits.
    if (touched(menuButton))
        onMenu();
    else if (touched(replayButton))
        onReplay();
    return true;
}

void Eye_complated_Screen::onMenu() {
    // The scene stands still and deaf for 0.2 s, then the level select; the press shows meanwhile.
    if (leaveForLevelSelect({.delay = 0.2f, .click = true})) ScaleInOutEffectOnce(menuButton);
}

void Eye_complated_Screen::onReplay() {
    if (leaveEyeScene(this, &Story_view::createScene, true, {.click = true})) ScaleInOutEffectOnce(replayButton);
}

void Eye_complated_Screen::navigate() { leaveForLevelSelect(); }
