/*
 * Lets the player try spectacle frames on the patient by switching slots of her skeleton. A touch
 * is stored first, then offered to the home button, to Done and last to the frame pictures. A
 * picture that is hit leads to wearFrame, which records the pick, changes the slots and gives the
 * reward, so the choice can be changed until Done is tapped.
 */
#include "eye/Velmira_eye_frame.h"

#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "base/Random.h"
#include "eye/EyeTables.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/Sounds.h"
#include "toolkit/Utilities.h"

using namespace engine;

namespace {

const EyeFrameValues kFrame = [] {
    EyeFrameValues v;
    v.className = "Velmira_eye_frame";
    v.reward = &eye_frame;
    v.rewardZ = 100;
    v.boardStep = 8;
    v.patientPosition = Vec2(405, -375);
    v.openingVoice = "At last choose a beautiful frame for her.mp3";
    v.idleChains = eye_tables::kFrameIdle;
    return v;
}();

}  // namespace

const EyeFrameValues& Velmira_eye_frame::frame() const { return kFrame; }

bool Velmira_eye_frame::init() {
    if (!initFrame()) return false;
    frameBackdrop = addSprite("EYE_EE_frame_bg.png", 709, 299);
    doneButton = addSprite("Setting_Done.png", 882, 64, 10);
    framePanel = addSprite("EYE_EE_frame_panel.png", 747, 395);
    for (int i = 1; i <= kFrames; ++i) {
        const Vec2& at = eye_tables::kFrameChoices[i];
        frameChoices[i] = addSprite(getFormatedString("EYE_EE_frame_spacks_%d.png", i).c_str(), at.x, at.y);
    }
    finishFrame();
    return true;
}

bool Velmira_eye_frame::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (touchBlocked() || tappedHome()) return true;
    if (touched(doneButton)) {
        TapSound();
        ScaleInOutEffectOnce(doneButton);
        stepDone();
        return true;
    }
    // Where boxes overlap, the last frame hit decides.
    for (int i = 1; i <= kFrames; ++i)
        if (touched(frameChoices[i])) wearFrame(i);
    return true;
}

void Velmira_eye_frame::wearFrame(int i) {
    eye_frame_value = i;
    // Each number is hidden before the chosen one is shown, so a new pick replaces the old frame.
    for (int k = 1; k <= kFrames; ++k) HideSlotSubStr(patient, getFormatedString("%d", k));
    ShowSlot(patient, getFormatedString("%d", i));
    eye_frame->ResetParticle(false, designPoint(279, 555), 0);
    // The sum is 1, 2 or 3, so about one pick in three is praised: 4 % 3 + 1 = 2 praises, 5 % 3 +
    // 1 = 3 does not.
    if (random32() % 3 + 1 == 2) praiseSoon(0.5f);
    react(true);
}
