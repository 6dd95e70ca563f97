#include "stomach/Third_part_stomach_surgery.h"

#include <algorithm>
#include <string>

#include "actions/Animate.h"
#include "actions/Animation.h"
#include "actions/DelayTime.h"
#include "actions/Hide.h"
#include "actions/MoveTo.h"
#include "actions/Place.h"
#include "actions/RepeatForever.h"
#include "actions/RotateTo.h"
#include "actions/ScaleTo.h"
#include "actions/Sequence.h"
#include "actions/Show.h"
#include "actions/Spawn.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "menus/CompleteScreen.h"
#include "scene/Layer.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "stomach/StomachMoves.h"
#include "stomach/StomachTables.h"
#include "toolkit/BusyMark.h"
#include "toolkit/HintAnimation.h"
#include "toolkit/ImageChange.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/ToolPanel.h"
#include "toolkit/Utilities.h"
#include "toolkit/ZorderLocal.h"

using namespace engine;
using namespace stomach;

namespace {


// Extreme z orders of the phase: the tools stay above the magnifier, the hints above them.
constexpr int kHomeButtonZ = 12222222;
constexpr int kRewardZ = 595280097;
constexpr int kSecondRewardZ = 133553;
constexpr int kMagnifierZ = 333333;
constexpr int kMagnifierTargetZ = 3333555;
constexpr int kRightPanelZ = 555555;
constexpr int kSprayZ = 1260588259;
constexpr int kHeldToolZ = 555555555;
constexpr int kHintOverMagnifierZ = 55555555;
constexpr int kCompleteScreenZ = 705039364;
constexpr int kBlowerLightZ = -1530494976;  // behind its tool
/// A used tool drops behind the background.
constexpr int kUsedToolZ = -2;

/// Hidden now, shown after 1 s.
void showAfterASecond(Node* node) {
    node->setVisible(false);
    node->runAction(Sequence::create(DelayTime::create(1.0f), Show::create(), nullptr));
}

}  // namespace

// ================================================================================================
// Set-up
// ================================================================================================

bool Third_part_stomach_surgery::init() {
    if (!initScene("solemender : Third_part_stomach_surgery")) return false;
    which_level = 4;
    selectedTool = -1;
    play_area();
    scheduleOnce(&Third_part_stomach_surgery::Start_Vocal, 1.0f);
    addKeyListener(1.0f);
    addTouchListener();
    Touch_Enable();
    return true;
}

void Third_part_stomach_surgery::play_area() {
    background = createBackground(this, "Stomach_Surgery_bg.png");
    homeButton = createSprite(this, "Setting_menu.png", edge({57, 720, -2}), kHomeButtonZ);
    homeButton->setScale(0.8f);

    for (std::size_t k = 0; k < panelPos.size(); ++k) panelPos[k] = edge(kThirdPanelPositions[k]);
    for (int k = 0; k < 3; ++k) {
        mainPanels[k] = createSprite(this, getFormatedString("SS_main_panel%d.png", k + 1), panelPos[k], 2);
        mainPanels[k]->runAction(Sequence::create(DelayTime::create(0.5f * static_cast<float>(k)),
                                                  MoveTo::create(0.5f, panelPos[3 + k]), nullptr));
    }
    hintPicture = createSprite(this, "poup_third_part_hint_1.png", designPoint(756, 700), 2);
    hintPicture->setVisible(false);

    popupLayer = Layer::create();
    addChild(popupLayer, 500);
    popupLayer->setScale(0);
    popupBackdrop = createSprite(popupLayer, "CS_BlackTransparent.png", designPoint(512, 384), 1);
    checklistButton = createSprite(this, "Common_Th_CHECKLIST.png", designPoint(237, 671), 5);
    checklistPicture = createSprite(popupLayer, "Third_part_stomach_popup.png", designPoint(512, 384), 1);
    popupCloseButton = createSprite(popupLayer, "Common_close.png", designPoint(746, 672), 1);
    for (int k = 0; k < kThirdTools; ++k) {
        tickMarks[k] = createSprite(popupLayer, "sole_mender_ri8_mark.png", kFarAway, 1);
        tickMarks[k]->setPosition(designPoint(kThirdTickPositions[k]));
        tickMarks[k]->setVisible(false);
    }

    bodyLayer = Layer::create();
    addChild(bodyLayer, 1);
    patientSkeleton = SkeletonNode::createWithJsonFile("Stomach Emergency.json", "Stomach Emergency.atlas", 1.0f);
    patientSkeleton->setScale(POSX(), POSY());
    patientSkeleton->setPosition(designPoint(508.01f, -10));
    bodyLayer->addChild(patientSkeleton, 5);
    patientSkeleton->setAnimation(1, "Sad_EB", true);

    for (int k = 0; k < kThirdTools; ++k) {
        toolStartPos[k] = edge(kThirdToolStart[k]);
        toolHomePos[k] = edge(kThirdToolHome[k]);
    }
    if (!isIphone5) toolHomePos[4] = edge(kThirdBlowerHomeNarrow);
    for (int k = 0; k < kThirdTools; ++k) {
        toolShadows[k] = createSprite(this, getFormatedString("V3_panel_Tool_Shadow_%d.png", k + 1), kFarAway, 2);
        toolShadows[k]->runAction(Sequence::create(DelayTime::create(1.5f), Place::create(toolHomePos[k]), nullptr));
    }
    // Shadow 5's second placing fires on the same frame and wins.
    toolShadows[4]->runAction(
        Sequence::create(DelayTime::create(1.5f), Place::create(edge(kThirdBlowerShadow)), nullptr));
    for (int k = 0; k < kThirdTools; ++k) {
        toolIcons[k] = createSprite(this, getFormatedString("V3_Panel_Tool%d.png", k + 1), toolStartPos[k], 2);
        toolIcons[k]->setOpacity(100);
        toolIcons[k]->runAction(
            Sequence::create(DelayTime::create(kThirdToolDelay[k]), MoveTo::create(0.5f, toolHomePos[k]), nullptr));
    }
    toolIcons[0]->setOpacity(255);
    ScaleInOutEffect(toolIcons[0]);

    organPicture = createSprite(this, "V3_organ_zoom_third_part.png", designPoint(kOrganPicture), 1);
    organPicture->setScale(0.36f);
    showAfterASecond(organPicture);
    forceps = createSprite(this, "v2_Plucker_use.png", designPoint(kForceps), 1);
    forceps->setScale(0.34f);
    showAfterASecond(forceps);
    const Vec2 clampAt[2] = {{-61, 332}, {-58, 236}};
    const float clampTurn[2] = {-5, 205};
    for (int k = 0; k < 2; ++k) {
        clampPictures[k] = createSprite(forceps, "v2_Plucker_use_dummy.png", clampAt[k], 1);
        clampPictures[k]->setRotation(clampTurn[k]);
        clampPictures[k]->setScaleX(2.0f);
    }
    organPart = createSprite(this, "organs_cut_dirt_part.png", designPoint(kOrganPartPosition), 3);
    showAfterASecond(organPart);
    organPart->setScale(0.4f);
    for (int k = 0; k < 2; ++k) {
        cutMarks[k] = createSprite(this, "first_injury_black_image.png", Vec2(1, 1), 3);
        cutMarks[k]->setPosition(designPoint(kCutMarkPositions[k]));
        cutMarks[k]->setScale(0.7f);
        cutMarks[k]->setVisible(false);
    }
    for (Sprite*& probe : probes) {
        probe = createSprite(this, "Throat_water_drop.png", Vec2(1, 1), 1);
        probe->setVisible(false);
    }
    probes[1]->setPosition(designPoint(kDishSpot));
    probes[3]->setPosition(designPoint(kLensSpot));
    probes[5]->setScale(0.5f);
    dish = createSprite(this, "Stomach_third_partimage_plate.png", designPoint(kDishAbove), 2);
    for (int n = 0; n < 4; ++n) {
        stitchesUp[n] = createSprite(this, "stich_stomach.png", kFarAway, 4);
        stitchesUp[n]->setPosition(designPoint(kStitchUpPositions[n]));
        stitchesDown[n] = createSprite(this, "stich_stomach.png", kFarAway, 4);
        stitchesDown[n]->setPosition(designPoint(kStitchDownPositions[n]) + Vec2(10, 10));
        for (Sprite* stitch : {stitchesUp[n], stitchesDown[n]}) {
            stitch->setRotation(60);
            stitch->setScale(1.3f);
            stitch->setOpacity(0);
        }
    }

    rewardParticles = ParticleSetup::create();
    addChild(rewardParticles, kRewardZ);
    secondParticles = ParticleSetup::create();
    addChild(secondParticles, kSecondRewardZ);
    for (HintAnimation*& layer : hintLayers) {
        layer = HintAnimation::create();
        layer->setScale(1.0f);
        addChild(layer, 10);
    }
    hintAt(0, edge({120, 586, -2}), 90, 0.2f);

    magnifierBackdrop = createSprite(this, "CS_BlackTransparent.png", designPoint(512, 384), kMagnifierZ);
    magnifierBackdrop->setVisible(false);
    magnifierView = createSprite(this, "Lever-Zoom-View1_image.png", designPoint(512, 384) - Vec2(100, 0), kMagnifierZ);
    magnifierView->setVisible(false);
    for (int n = 0; n < 4; ++n) {
        germs[n] =
            createSprite(this, getFormatedString("imh_third_part_germs_%d.png", n + 1), kFarAway, kMagnifierTargetZ);
        germs[n]->setPosition(designPoint(kMagnifierGerms[n]) - Vec2(100, 0));
        boneGerms[n] = createSprite(this, getFormatedString("imh_third_part_germs_bone_%d.png", n + 1), kFarAway,
                                    kMagnifierTargetZ);
        boneGerms[n]->setPosition(designPoint(kMagnifierBoneGerms[n]) - Vec2(100, 0));
        for (Sprite* germ : {germs[n], boneGerms[n]}) {
            ScaleInOutEffect(germ);
            germ->setVisible(false);
        }
        liquidSpots[n] =
            createSprite(this, getFormatedString("yellow_liquid_%d.png", n + 1), kFarAway, kMagnifierTargetZ);
        liquidSpots[n]->setPosition(designPoint(kMagnifierLiquid[n]));
        liquidSpots[n]->setVisible(false);
    }
    sprayDrop = createSprite(this, "sole_mender_water_drop.png", kFarAway, kMagnifierTargetZ);
    blowerLight = createSprite(toolIcons[4], "blower_light1.png", Vec2(-20, 1020), kBlowerLightZ);
    blowerLight->setVisible(false);
    blowerLight->setRotation(-90);
    blowerLight->runAction(RepeatForever::create(Sequence::create(
        ImageChange::create("blower_light1.png", 0.2f), ImageChange::create("blower_light2.png", 0.2f), nullptr)));

    if (isIphone5) {
        setScaleX(0.8f);
        background->setScaleX(1.3f);
        popupBackdrop->setScaleX(4.0f);
        magnifierBackdrop->setScaleX(4.0f);
    }
}

// ================================================================================================
// Shared moves
// ================================================================================================

bool Third_part_stomach_surgery::isMagnifierOpen() const { return magnifierView->isVisible(); }

void Third_part_stomach_surgery::toolAtTouch(int tool) {
    Sprite* icon = toolIcons[tool];
    // A tool that rested (a cut, a stitch) is in hand again once the finger moves it on.
    if (heldTool() != icon) holdTool(icon, toolHomePos[tool]);
    icon->setPosition(touchPoint + Vec2(0, 30));
}

void Third_part_stomach_surgery::hintAt(int layer, const Vec2& position, float rotation, float delay) {
    hintLayers[layer]->ShowArrowHint(position, rotation, delay, 1);
}

void Third_part_stomach_surgery::scaleHints(float scale) {
    for (HintAnimation* layer : hintLayers) layer->setScale(scale);
}

void Third_part_stomach_surgery::hideHints(int count) {
    for (int k = 0; k < count; ++k) hintLayers[k]->HideArrowHint();
}

void Third_part_stomach_surgery::showToolHint(const char* picture) {
    hintPicture->setTexture(picture);
    hintPicture->setVisible(true);
}

void Third_part_stomach_surgery::voice(const char* file) {
    audio()->stopAllEffects();
    playSFX(file);
}

void Third_part_stomach_surgery::burst(Node* at, bool both) {
    rewardParticles->ResetParticle(false, at->getPosition(), 0.1f);
    if (both) secondParticles->ResetParticle(false, at->getPosition(), 0.1f);
}

// ================================================================================================
// Taps
// ================================================================================================

bool Third_part_stomach_surgery::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (sceneDone == 1) return true;
    if (popupLayer->getScale() == 1.0f && popupCloseButton->getNumberOfRunningActions() == 0 &&
        popupCloseButton->getBoundingBox().containsPoint(
            popupLayer->convertToNodeSpace(convertToWorldSpace(touchPoint)))) {
        TapSound();
        ScaleInOutEffectOnce(popupCloseButton);
        close_popup_runaction();
    }
    if (popupLayer->getScale() != 0) return true;

    if (touched(homeButton) && homeButton->getNumberOfRunningActions() == 0 && homeButton->isVisible() &&
        Navigate_scene()) {
        ScaleInOutEffectOnce(homeButton);
        return true;
    }
    for (int k = 0; k < kThirdTools; ++k) {
        Sprite* tool = toolIcons[k];
        if (!touched(tool) || tool->getOpacity() != 255 || patientSkeleton->getNumberOfRunningActions() > 0) continue;
        TapSound();
        selectedTool = k;
        holdTool(tool, toolHomePos[k]);
        tool->stopAllActions();
        hideHints(5);
        scaleHints(0.5f);
        break;
    }

    if (selectedTool == 0 && cutsDone == 0 && toolState[0] != 2 && oldPartState == 0)
        startScissor();
    else if (touched(organPart) && cutsDone == 1 && organPart->getPosition() != probes[1]->getPosition() &&
             dish->getNumberOfRunningActions() == 0 && oldPartState != 100 && toolState[0] != 2)
        takeOldPart();
    else if (touched(organPart) && newPartReady == 1 && organPart->getPosition() != designPoint(kOrganPartZoom) &&
             newPartState != 100 && toolState[0] != 2)
        takeNewPart();
    startNeedle();
    if (!startMagnifierTool() && touched(checklistButton) && checklistButton->getNumberOfRunningActions() == 0 &&
        checklistButton->isVisible() && !isMagnifierOpen()) {
        TapSound();
        ScaleInOutEffectOnce(checklistButton);
        open_popup_runaction();
    }
    schedule(&Third_part_stomach_surgery::tool_update_popup);
    return true;
}

void Third_part_stomach_surgery::startScissor() {
    const Vec2 first = cutMarks[0]->getPosition(), second = cutMarks[1]->getPosition();
    hintAt(1, first + Vec2(-70, -120), 0);
    hintAt(0, second + Vec2(-50, -250), 180);
    for (int k = 0; k < 2; ++k)
        if (cutMarks[k]->isVisible()) hintLayers[k]->HideArrowHint();
    Zoom_in_view();
    showToolHint("poup_third_part_hint_1.png");
    Sprite* scissor = toolIcons[0];
    scissor->setTexture("scissor_animation_1.png");
    scissor->setLocalZOrder(100);
    toolAtTouch(0);
    scissor->setOpacity(255);
    voice("Take the scissor to make the cut.mp3");
}

void Third_part_stomach_surgery::takeOldPart() {
    scaleHints(0.5f);
    TapSound();
    hintLayers[0]->HideArrowHint();
    hintAt(0, designPoint(1000, 1000), 270);
    organPart->setLocalZOrder(3);
    organPart->setPosition(touchPoint);
    holdTool(organPart, designPoint(kOrganPartZoom));
    dish->stopAllActions();
    dish->runAction(MoveTo::create(0.2f, designPoint(kDishShown)));
    oldPartState = 1;
    voice("remove the part and place it on dish.mp3");
}

void Third_part_stomach_surgery::takeNewPart() {
    scaleHints(0.5f);
    TapSound();
    hintLayers[0]->HideArrowHint();
    hintAt(0, designPoint(400, 100), 0);
    organPart->setLocalZOrder(3);
    organPart->setPosition(touchPoint);
    holdTool(organPart, probes[1]->getPosition());
    newPartState = 1;
    voice("Now Place the new part.mp3");
}

void Third_part_stomach_surgery::startNeedle() {
    if (selectedTool != 1 || toolState[0] != 2 || toolState[1] == 2 || stitchStarted == 1) return;
    bool open = false;
    for (int n = 0; n < 4; ++n)
        open = open || !(stitchesUp[n]->getOpacity() == 200 && stitchesDown[n]->getOpacity() == 200);
    if (!open) return;
    hintLayers[0]->HideArrowHint();
    hintAt(0, cutMarks[1]->getPosition() + Vec2(-50, -250), 180);
    showToolHint("poup_third_part_hint_2.png");
    Zoom_in_view();
    toolIcons[1]->setLocalZOrder(100);
    toolAtTouch(1);
    voice("Take some Stitches.mp3");
}

bool Third_part_stomach_surgery::startMagnifierTool() {
    const bool open = isMagnifierOpen();
    if (selectedTool == 2 && !open && toolState[2] == 0 && toolState[1] == 2) {
        hintLayers[0]->HideArrowHint();
        hintAt(0, designPoint(630, 400), 0);
        showToolHint("poup_third_part_hint_3.png");
        Zoom_in_view();
        toolIcons[2]->setLocalZOrder(100);
        toolAtTouch(2);
        voice("Use the magnifying glass.mp3");
        return true;
    }
    if (selectedTool == 3 && open && toolState[2] == 2 && toolState[3] != 2) {
        showToolHint("poup_third_part_hint_4.png");
        toolIcons[3]->setLocalZOrder(kSprayZ);
        toolAtTouch(3);
        voice("kill the germs.mp3");
        aimHints(germs, kGermHintOffsets, 200);
        return true;
    }
    if (selectedTool == 4 && open && toolState[3] == 2 && toolState[4] != 2) {
        blowerLight->setVisible(true);
        toolIcons[4]->setPosition(isIphone5 ? touchPoint : touchPoint + Vec2(250, -500));
        probes[6]->setPosition(touchPoint + (isIphone5 ? Vec2(-140, 30) : Vec2(-170, -20)));
        showToolHint("poup_third_part_hint_5.png");
        toolIcons[4]->setLocalZOrder(kHeldToolZ);
        voice("Clean the area with the machine.mp3");
        aimHints(boneGerms, kBoneGermHintOffsets, 200);
        return true;
    }
    if (selectedTool == 5 && open && toolState[4] == 2 && toolState[5] != 2) {
        showToolHint("poup_third_part_hint_6.png");
        toolIcons[5]->setLocalZOrder(kHeldToolZ);
        toolAtTouch(5);
        voice("Take the cotton and clean up properly.mp3");
        aimHints(liquidSpots, kLiquidHintOffsets, 0);
        return true;
    }
    return false;
}

void Third_part_stomach_surgery::aimHints(const std::array<Sprite*, 4>& targets, const std::array<Vec2, 4>& offsets,
                                          int doneOpacity) {
    hideHints(4);
    for (int k = 0; k < 4; ++k) hintAt(k, targets[k]->getPosition() + offsets[k], 0);
    for (int k = 0; k < 4; ++k) {
        hintLayers[k]->setLocalZOrder(kHintOverMagnifierZ);
        if (targets[k]->getOpacity() == doneOpacity) hintLayers[k]->HideArrowHint();
    }
}

// ================================================================================================
// The steps
// ================================================================================================

void Third_part_stomach_surgery::onTouchesMoved(Touch* touch, Event*) {
    storeTouch(touch);
    if (sceneDone == 1) return;
    if (selectedTool != -1) homeButton->setVisible(false);
    const bool open = isMagnifierOpen();
    if (selectedTool == 0 && cutsDone == 0 && oldPartState == 0)
        cut();
    else if (oldPartState == 1 && organPart->getPosition() != probes[1]->getPosition())
        carryOldPart();
    else if (newPartState == 1 && organPart->getPosition() != designPoint(kOrganPartZoom))
        carryNewPart();
    else if (selectedTool == 1)
        stitch();
    else if (selectedTool == 2 && !open)
        holdLens();
    else if (selectedTool == 3 && open)
        spray();
    else if (selectedTool == 4 && open)
        blow();
    else if (selectedTool == 5 && open)
        rub();
    schedule(&Third_part_stomach_surgery::tool_update_popup);
}

void Third_part_stomach_surgery::cut() {
    toolAtTouch(0);
    probes[0]->setPosition(touchPoint + Vec2(-50, 100));
    for (int k = 0; k < 2; ++k) {
        Sprite* mark = cutMarks[k];
        if (mark->isVisible() || !boxesMeet(probes[0], mark)) continue;
        mark->setVisible(true);
        hintLayers[k]->HideArrowHint();
        toolIcons[0]->runAction(
            frames({"scissor_animation_1.png", "scissor_animation_2.png", "scissor_animation_1.png"}, 0.3f));
        HoldTouchOff(1.0f);
        // A cut ends the gesture: the scissor rests on the line until it is moved on or let go.
        restTool();
        rewardParticles->ResetParticle(false, mark->getPosition(), 0.1f);
        scheduleOnce(&Third_part_stomach_surgery::reset_value, 1.0f);
    }
}

void Third_part_stomach_surgery::carryOldPart() {
    homeButton->setVisible(false);
    organPart->setLocalZOrder(20);
    organPart->setPosition(touchPoint + Vec2(0, 30));
    if (!boxesMeet(organPart, probes[1])) return;
    HoldTouchOff(2.0f);
    playSFX("body part remove.mp3");
    homeButton->setVisible(true);
    organPart->setPosition(probes[1]->getPosition());
    releaseTool();
    const Vec2 above = designPoint(kDishAbove), shown = designPoint(kDishShown);
    dish->runAction(
        Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.2f, above), MoveTo::create(0.2f, shown), nullptr));
    // The part leaves with the dish and comes back on it as the new part.
    organPart->runAction(
        Sequence::create({DelayTime::create(0.2f), MoveTo::create(0.2f, above),
                          ImageChange::create("organs_cut_part.png", 0), MoveTo::create(0.2f, shown)}));
    oldPartState = 100;
    newPartReady = 1;
    log("Plate_touch");
}

void Third_part_stomach_surgery::carryNewPart() {
    homeButton->setVisible(false);
    organPart->setPosition(touchPoint + Vec2(0, 30));
    organPart->setLocalZOrder(20);
    if (!boxesMeet(organPart, cutMarks[0])) return;
    playSFX("body part put.mp3");
    homeButton->setVisible(true);
    HoldTouchOff(2.0f);
    organPart->setPosition(designPoint(kOrganPartZoom));
    releaseTool();
    newPartState = 100;
    toolState[0] = 1;
    dish->runAction(Sequence::create(DelayTime::create(0.2f), MoveTo::create(0.2f, designPoint(kDishAbove)), nullptr));
    organPart->setLocalZOrder(3);
    log("Tool_done");
    scheduleOnce(&Third_part_stomach_surgery::reset_value, 1.0f);
}

void Third_part_stomach_surgery::stitch() {
    Sprite* needle = toolIcons[1];
    toolAtTouch(1);
    probes[2]->setPosition(touchPoint + Vec2(60, 30));
    for (int n = 0; n < 4; ++n) {
        std::array<Sprite*, 4>* row = nullptr;
        if (stitchesUp[n]->getOpacity() != 200 && boxesMeet(probes[2], stitchesUp[n]))
            row = &stitchesUp;
        else if (stitchesDown[n]->getOpacity() != 200 && boxesMeet(probes[2], stitchesDown[n]))
            row = &stitchesDown;
        if (!row) continue;
        stitchStarted = 1;
        playSFX("Stitches.mp3");
        hintLayers[0]->HideArrowHint();
        (*row)[n]->setOpacity(200);
        needle->runAction(
            Sequence::create(DelayTime::create(0), RotateTo::create(0.7f, -70), RotateTo::create(0, 0), nullptr));
        HoldTouchOff(0.7f);
        restTool();
        if (std::all_of(row->begin(), row->end(), [](const Sprite* s) { return s->getOpacity() == 200; })) {
            const bool upper = row == &stitchesUp;
            log(upper ? "up" : "down");
            (upper ? upperStitchesDone : lowerStitchesDone) = 1;
        }
        break;
    }
    if (upperStitchesDone == 1 && lowerStitchesDone == 1) {
        toolState[1] = 1;
        scheduleOnce(&Third_part_stomach_surgery::reset_value, 1.0f);
        selectedTool = -1;
    }
}

void Third_part_stomach_surgery::holdLens() {
    toolAtTouch(2);
    probes[4]->setPosition(touchPoint + Vec2(0, 30));
    if (!boxesMeet(probes[3], probes[4])) return;
    hintLayers[0]->HideArrowHint();
    magnifierView->setVisible(true);
    magnifierBackdrop->setVisible(true);
    hintPicture->setLocalZOrder(kMagnifierZ);
    for (int n = 0; n < 4; ++n)
        for (Sprite* target : {germs[n], boneGerms[n], liquidSpots[n]}) target->setVisible(true);
    // The right-hand panel stays above the magnifier.
    mainPanels[2]->setLocalZOrder(kRightPanelZ);
    for (int k = 3; k < kThirdTools; ++k) {
        toolShadows[k]->setLocalZOrder(kRightPanelZ);
        toolIcons[k]->setVisible(true);
        toolIcons[k]->setLocalZOrder(kRightPanelZ);
    }
    toolState[2] = 1;
    scheduleOnce(&Third_part_stomach_surgery::reset_value, 1.0f);
    selectedTool = -1;
    // It goes back with the acknowledgement's zoom-out.
    releaseTool();
}

int Third_part_stomach_surgery::firstTarget(const std::array<Sprite*, 4>& targets, const Sprite* probe,
                                            int doneOpacity) const {
    for (int n = 0; n < 4; ++n)
        if (targets[n]->getOpacity() != doneOpacity && boxesMeet(probe, targets[n])) return n;
    return -1;
}

void Third_part_stomach_surgery::spray() {
    toolAtTouch(3);
    Sprite* nozzle = probes[5];
    nozzle->setPosition(touchPoint + Vec2(-70, 100));
    const int n = firstTarget(germs, nozzle, 200);
    if (n < 0) return;
    const Vec2 drop = nozzle->getPosition() + Vec2(-20, 0);
    sprayDrop->setPosition(drop);
    sprayDrop->runAction(
        Sequence::create(Show::create(), MoveTo::create(0.3f, drop + Vec2(0, -30)), Hide::create(), nullptr));
    removeGerm(germs[n], n);
    if (std::all_of(germs.begin(), germs.end(), [](const Sprite* g) { return g->getOpacity() == 200; }))
        finishTool(3, "four");
}

void Third_part_stomach_surgery::blow() {
    toolIcons[4]->setPosition(isIphone5 ? touchPoint : touchPoint + Vec2(250, -500));
    probes[6]->setPosition(touchPoint + (isIphone5 ? Vec2(-140, 30) : Vec2(-170, -20)));
    gatedSound("Blower-on-face_Tap.mp3", 1.09f);
    const int n = firstTarget(boneGerms, probes[6], 200);
    if (n < 0) return;
    removeGerm(boneGerms[n], n);
    if (std::all_of(boneGerms.begin(), boneGerms.end(), [](const Sprite* g) { return g->getOpacity() == 200; }))
        finishTool(4, "five");
}

void Third_part_stomach_surgery::rub() {
    toolAtTouch(5);
    probes[7]->setPosition(touchPoint + Vec2(0, 30));
    const int n = firstTarget(liquidSpots, probes[7], 0);
    if (n < 0) return;
    Sprite* spot = liquidSpots[n];
    gatedSound("cotton swab.mp3", 0.55f);
    spot->stopAllActions();
    spot->setOpacity(static_cast<std::uint8_t>(std::max(0, spot->getOpacity() - 15)));
    if (spot->getOpacity() == 0) {
        rewardParticles->ResetParticle(false, spot->getPosition(), 0.3f);
        hintLayers[n]->HideArrowHint();
    }
    if (std::all_of(liquidSpots.begin(), liquidSpots.end(), [](const Sprite* s) { return s->getOpacity() == 0; }))
        finishTool(5, "six");
}

void Third_part_stomach_surgery::removeGerm(Sprite* germ, int n) {
    playSFX("Germ kill.mp3");
    germ->stopAllActions();
    germ->runAction(ScaleTo::create(0.3f, 0));
    germ->setOpacity(200);
    rewardParticles->ResetParticle(false, germ->getPosition(), 0.3f);
    hintLayers[n]->HideArrowHint();
}

void Third_part_stomach_surgery::finishTool(int tool, const char* logLine) {
    scheduleOnce(&Third_part_stomach_surgery::reset_value, 1.0f);
    selectedTool = -1;
    restTool();
    toolState[tool] = 1;
    log("%s", logLine);
}

void Third_part_stomach_surgery::gatedSound(const char* file, float seconds) {
    // At most one start per `seconds`, however many moves arrive.
    if (isBusy(background)) return;
    playSFX(file);
    background->runAction(DelayTime::create(seconds));
}

// ================================================================================================
// Let go
// ================================================================================================

void Third_part_stomach_surgery::onTouchesEnded(Touch* touch, Event*) {
    storeTouch(touch);
    if (!letGo(true)) return;
    schedule(&Third_part_stomach_surgery::tool_update_popup);
    logTouchPoint();
}

void Third_part_stomach_surgery::toolLiftLost() {
    // As a lift, but without the let-go's lock: no lift was heard.
    letGo(false);
    SceneLayer::toolLiftLost();
}

bool Third_part_stomach_surgery::letGo(bool lock) {
    park(probes[6]);
    if (sceneDone == 1) return false;
    homeButton->setVisible(true);
    letGoPart();
    if (selectedTool != -1) letGoTool(lock);
    return true;
}

void Third_part_stomach_surgery::letGoPart() {
    if (oldPartState == 1) {
        scaleHints(0.5f);
        organPart->setLocalZOrder(2);
        organPart->runAction(MoveTo::create(0.08f, designPoint(kOrganPartZoom)));
        hintLayers[0]->HideArrowHint();
        hintAt(0, designPoint(400, 100), 0);
        oldPartState = 0;
        releaseTool();
    } else if (newPartState == 1) {
        scaleHints(0.5f);
        organPart->setLocalZOrder(3);
        organPart->runAction(MoveTo::create(0.08f, probes[1]->getPosition()));
        newPartState = 0;
        releaseTool();
        hintLayers[0]->HideArrowHint();
        hintAt(0, designPoint(1000, 1000), 270);
    }
}

void Third_part_stomach_surgery::letGoTool(bool lock) {
    const bool open = isMagnifierOpen();
    const bool bothCut = cutMarks[0]->isVisible() && cutMarks[1]->isVisible();
    // A tool let go before its step is done: the arrow points at it again and it pulses.
    auto again = [this](const Vec2& at, float rotation, int tool, int hidden, float delay) {
        scaleHints(1.0f);
        hideHints(hidden);
        hintAt(0, at, rotation, delay);
        ScaleInOutEffect(toolIcons[tool]);
    };
    bool lensBeforeUse = false;
    if (selectedTool == 0 && !bothCut && cutsDone != 1) {
        again(edge({120, 586, -2}), 90, 0, 2, 0.2f);
        scheduleOnce(&Third_part_stomach_surgery::Zoom_out_view, 0.2f);
    } else if (selectedTool == 1 && toolState[0] == 2 && toolState[1] != 2 && stitchStarted != 1) {
        again(edge({120, 460, -2}), 90, 1, 1, 0.2f);
        scheduleOnce(&Third_part_stomach_surgery::Zoom_out_view, 0.2f);
    } else if (selectedTool == 2 && !open && toolState[2] == 0 && toolState[1] == 2) {
        again(edge({123, 338, -2}), 0, 2, 1, 0);
        lensBeforeUse = true;
    } else if (selectedTool == 3 && open && toolState[2] == 2 && toolState[3] != 2) {
        again(edge({867, 606, 1.8f}), 0, 3, 4, 0);
    } else if (selectedTool == 4 && open && toolState[3] == 2 && toolState[4] != 2) {
        again(edge({790, 305, 2}), 270, 4, 4, 0);
    } else if (selectedTool == 5 && open && toolState[4] == 2 && toolState[5] != 2) {
        again(edge({765, 180, 2}), 270, 5, 4, 0);
    }

    if (selectedTool == 0 && cutsDone == 0 && !open)
        toolIcons[0]->runAction(Sequence::create(ImageChange::create("V3_Panel_Tool1.png", 0),
                                                 MoveTo::create(0.2f, toolHomePos[0]), ZorderLocal::create(3),
                                                 nullptr));
    else if (lensBeforeUse)
        scheduleOnce(&Third_part_stomach_surgery::Zoom_out_view, 0.2f);
    // After the first stitch the needle stays where it is let go, within reach.
    if (stitchStarted != 1) {
        toolIcons[selectedTool]->runAction(MoveTo::create(0.2f, toolHomePos[selectedTool]));
        releaseTool();
    } else {
        restTool();
    }
    if (lock) HoldTouchOff(2.0f);
    hintPicture->setVisible(false);
    selectedTool = -1;
    blowerLight->setVisible(false);
}

// ================================================================================================
// Acknowledgements and the zoom
// ================================================================================================

void Third_part_stomach_surgery::reset_value() {
    hintPicture->setVisible(false);
    homeButton->setVisible(true);
    if (cutMarks[0]->isVisible() && cutMarks[1]->isVisible() && toolState[0] == 0) {
        scaleHints(0.5f);
        toolIcons[0]->runAction(Sequence::create({DelayTime::create(0.2f), ImageChange::create("V3_Panel_Tool1.png", 0),
                                                  MoveTo::create(0.3f, toolHomePos[0]), ZorderLocal::create(0)}));
        for (Sprite* mark : cutMarks) mark->setOpacity(0);
        cutsDone = 1;
        hintLayers[0]->HideArrowHint();
        hintAt(0, designPoint(400, 100), 0);
    }
    for (int tool = 0; tool < kThirdTools; ++tool)
        if (toolState[tool] == 1) acknowledge(tool);
}

void Third_part_stomach_surgery::acknowledge(int tool) {
    scaleHints(1.0f);
    if (tool <= 2) Zoom_out_view();
    burst(toolIcons[tool], tool > 0);
    toolIcons[tool]->setOpacity(100);
    toolIcons[tool]->setLocalZOrder(kUsedToolZ);
    toolState[tool] = 2;
    if (tool < 5) toolIcons[tool + 1]->setOpacity(255);
    switch (tool) {
        case 0:
            Appriciation();
            hintLayers[0]->HideArrowHint();
            hintAt(0, edge({120, 460, -2}), 90, 0.2f);
            break;
        case 1:
            Appriciation();
            hintLayers[0]->HideArrowHint();
            hintAt(0, edge({123, 338, -2}), 0);
            stitchStarted = 0;
            break;
        case 2:
            hintLayers[0]->setLocalZOrder(kHeldToolZ);
            hintLayers[0]->HideArrowHint();
            hintAt(0, edge({867, 606, 1.8f}), 0);
            Appriciation();
            break;
        case 3:
            park(sprayDrop);
            hintLayers[0]->HideArrowHint();
            hintAt(0, edge({790, 305, 2}), 270);
            Appriciation();
            break;
        case 4:
            blowerLight->setVisible(false);
            hintLayers[0]->HideArrowHint();
            hintAt(0, edge({765, 180, 2}), 270);
            Appriciation();
            break;
        default:
            magnifierView->setVisible(false);
            magnifierBackdrop->setVisible(false);
            for (int n = 0; n < 4; ++n)
                for (Sprite* target : {germs[n], boneGerms[n], liquidSpots[n]}) target->setVisible(false);
            Appriciation();
            patientSkeleton->clearTracks();
            patientSkeleton->setAnimation(1, "Happy", true);
            playSFX("Eye_surgery_happy.mp3");
            scheduleOnce(&Third_part_stomach_surgery::view_done, 0.3f);
            return;
    }
    ScaleInOutEffect(toolIcons[tool + 1]);
}

void Third_part_stomach_surgery::Zoom_in_view() {
    checklistButton->setVisible(false);
    for (int n = 0; n < 4; ++n) {
        stitchesUp[n]->setVisible(true);
        stitchesDown[n]->setVisible(true);
    }
    patientSkeleton->stopAllActions();
    patientSkeleton->runAction(ScaleTo::create(0.3f, isIphone5 ? 2.3f : 2.0f));
    organPicture->runAction(ScaleTo::create(0.08f, 0.76f));
    for (int k = 0; k < 2; ++k)
        cutMarks[k]->runAction(scaleAndMove(0.08f, kCutMarkZoomScales[k], designPoint(kCutMarkZoomPositions[k])));
    organPart->runAction(scaleAndMove(0.08f, 0.8f, designPoint(kOrganPartZoom)));
    forceps->runAction(scaleAndMove(0.1f, 0.74f, designPoint(kForcepsZoom)));
    for (int k = 0; k < 3; ++k) mainPanels[k]->setPosition(panelPos[k]);
    for (int k = 0; k < kThirdTools; ++k) {
        toolIcons[k]->setPosition(toolStartPos[k]);
        toolShadows[k]->setPosition(toolStartPos[k]);
    }
}

void Third_part_stomach_surgery::Zoom_out_view() {
    checklistButton->setVisible(true);
    homeButton->setVisible(true);
    for (int n = 0; n < 4; ++n) {
        stitchesUp[n]->setVisible(false);
        stitchesDown[n]->setVisible(false);
    }
    patientSkeleton->stopAllActions();
    patientSkeleton->runAction(ScaleTo::create(0.3f, 1.0f));
    forceps->setPosition(designPoint(kForceps));
    organPicture->setScale(0.36f);
    forceps->setScale(0.34f);
    for (int k = 0; k < 2; ++k) cutMarks[k]->runAction(scaleAndMove(0.08f, 0.7f, designPoint(kCutMarkPositions[k])));
    organPart->setPosition(designPoint(kOrganPartPosition));
    organPart->setScale(0.4f);
    for (int k = 0; k < 3; ++k) mainPanels[k]->setPosition(panelPos[3 + k]);
    const bool open = isMagnifierOpen();
    for (int k = 0; k < kThirdTools; ++k) {
        if (!open) toolIcons[k]->setLocalZOrder(2);
        toolIcons[k]->setPosition(toolHomePos[k]);
        toolShadows[k]->setPosition(toolHomePos[k]);
    }
    toolShadows[4]->setPosition(edge(kThirdBlowerShadow));
}

// ================================================================================================
// Checklist, praise, completion and the ways out
// ================================================================================================

void Third_part_stomach_surgery::tool_update_popup() {
    for (int k = 0; k < kThirdTools; ++k)
        if (toolState[k] == 2) tickMarks[k]->setVisible(true);
}

void Third_part_stomach_surgery::open_popup_runaction() {
    popupLayer->runAction(Sequence::create(ScaleTo::create(0.5f, SCALEXY()), nullptr));
    HoldTouchOff(0.5f);
}

void Third_part_stomach_surgery::close_popup_runaction() {
    popupLayer->runAction(Sequence::create(ScaleTo::create(0.5f, 0), nullptr));
    HoldTouchOff(0.5f);
}

void Third_part_stomach_surgery::Appriciation() { voice(kPraiseVoices[random32() & 3]); }

void Third_part_stomach_surgery::view_done() {
    if (sceneDone != 0) return;
    for (Sprite* sprite : {forceps, organPicture, organPart}) sprite->setVisible(false);
    rewardParticles->ResetParticle(true, background->getPosition(), 0.1f);
    for (Sprite* shadow : toolShadows) park(shadow);
    for (int k = 0; k < 3; ++k) park(toolIcons[k]);
    for (int k = 2; k >= 0; --k)
        mainPanels[k]->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(k + 1)),
                                                  MoveTo::create(0.3f, panelPos[k]), nullptr));
    voice("wow! You are soo good in your job.mp3");
    scheduleOnce(&Third_part_stomach_surgery::complition_popup_view, 0.5f);
    sceneDone = 1;
}

void Third_part_stomach_surgery::complition_popup_view() {
    completeScreen = CompleteScreen::create();
    if (completeScreen) addChild(completeScreen, kCompleteScreenZ);
}

bool Third_part_stomach_surgery::Navigate_scene() {
    // The voice playing at the tap runs on into the level select.
    return leaveScene([] { return levelSelectFade(0.5f, Color3B::BLACK); },
                      {.delay = 0.5f, .click = true, .stopSounds = false});
}

void Third_part_stomach_surgery::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    if (popupLayer->getScale() == 1.0f) {
        popupLayer->runAction(ScaleTo::create(0, 0));
        return;
    }
    leaveScene([] { return levelSelectFade(0.25f, Color3B::WHITE); });
}

// The phase's opening voice has an empty name: its first voice is the scissor's.
void Third_part_stomach_surgery::Start_Vocal() { playSFX(""); }

void Third_part_stomach_surgery::Tap_Sound() { playSFX("otherbutton.mp3"); }

void Third_part_stomach_surgery::Entry_Sound() { playSFX(""); }

void Third_part_stomach_surgery::update(float) {}
