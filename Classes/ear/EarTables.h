#pragma once
// The ear clinic's data: its ten tools, where its targets sit and where its hints point. All
// positions are design units (x times POSX, y times POSY where they are used) unless a name says
// "unscaled". Arrays indexed by tool or target number keep slot 0 empty, as the scene's do.
#include "base/Geometry.h"

namespace ear {

using engine::Vec2;

/// Tools 1 to 10.
inline constexpr int kToolCount = 10;

/// Tool numbers, as the child meets them on the panel.
enum Tool : int {
    Blower = 1,
    Scissors,
    EarBud,
    Tweezers,
    PumpPouch,
    Dropper,
    Injection,
    ZoomTool,
    Laser,
    CreamTube,
};

/// One tool of the panel.
struct ToolData {
    const char* heldPicture;   ///< the picture that follows the finger
    Vec2 heldAnchor;           ///< its anchor
    Vec2 iconPosition;         ///< the panel icon's centre
    int page;                  ///< panel page 0, 1 or 2
    float iconScale;           ///< the icon's scale on its page
    Vec2 tipOffset;            ///< unscaled, from the held tool's position to its working point
    const char* voice;         ///< the instruction voice at pick-up
    const char* finishVoice;   ///< the voice when the tool is finished
    bool finishBurst;          ///< whether finishing bursts at finishBurstAt
    Vec2 finishBurstAt;        ///< where
};

inline constexpr ToolData kTools[kToolCount + 1] = {
    {},
    {"ES_Blower.png", {0.9f, 0.9f}, {284, 61}, 0, 0.9f, {50, 130}, "use that machine carefully.mp3", "Good.mp3", false, {}},
    {"ES_scissors.png", {0.5f, 0.2f}, {451, 121}, 0, 0.75f, {-40, 120}, "Use the scissor to cut those hairs.mp3",
     "It's done.mp3", true, {669, 293}},
    {"ES_moveBud.png", {0.5f, 0.3f}, {592, 111}, 0, 0.8f, {0, 140}, "Take the ear bud and clean the green part.mp3",
     "Good job.mp3", true, {585, 538}},
    {"ES_tweezers.png", {0.8f, 0.3f}, {704, 104}, 0, 0.8f, {-135, 0}, "Pluck out the germs.mp3", "wow! Nicely done.mp3",
     true, {669, 293}},
    {"ES_HotWaterPouchonuse.png", {0.5f, 0.2f}, {339, 98}, 1, 0.9f, {70, 70}, "remove the water from the ear.mp3",
     "Good.mp3", true, {461, 263}},
    {"ES_pipelatte.png", {0.5f, 0.9f}, {528, 112}, 1, 0.7f, {0, -140}, "Put the drops on the red spots.mp3",
     "wow, It's gone!.mp3", false, {}},
    {"ES_injection1.png", {0.5f, 0.2f}, {694, 116}, 1, 0.8f, {-115, 25}, "Inject out marks.mp3", "Good going.mp3", false,
     {}},
    {"ES_ZoomTool.png", {0.4f, 0.8f}, {323, -106}, 2, 0.8f, {100, 250}, "let's see whts's happed inside the ear.mp3",
     "yeww! There are germs.mp3", true, {563, 381}},
    {"ES_Laser.png", {0.2f, 0.8f}, {553, -267}, 2, 0.85f, {140, 140}, "kill the germs.mp3", "nice.mp3", false, {}},
    {"ES_Tubeuse.png", {0.5f, 0.8f}, {707, 96}, 2, 0.6f, {0, -160}, "Apply the cream .mp3", "woww! Clever job.mp3", false,
     {}},
};

/// Targets a tool must treat to be finished.
inline constexpr int kBlowGermCount = 2;
inline constexpr int kHairCount = 4;
inline constexpr int kDustCount = 4;
inline constexpr int kPluckGermCount = 3;
inline constexpr int kRedSpotCount = 2;
inline constexpr int kInjectionMarkCount = 3;
inline constexpr int kZoomTargetCount = 4;

// --- the patient and the panel --------------------------------------------------------------
inline constexpr Vec2 kEyeWhite{721, 374};
inline constexpr Vec2 kEyeball{720, 371};
inline constexpr Vec2 kFace{585, -276};
inline constexpr Vec2 kEyelash{721, 371};
inline constexpr Vec2 kEyeBlink{719, 377};
inline constexpr Vec2 kBigEar{473, 304};
/// Unscaled: where the ear moves when tapped, at full size.
inline constexpr Vec2 kBigEarTapped{408, 312};
/// The tapping hand over the small ear.
inline constexpr Vec2 kEarTapHint{466, 318};
inline constexpr Vec2 kToolPanel{499, 75};
inline constexpr Vec2 kNextButton{843, 72};
inline constexpr Vec2 kPrevButton{158, 72};
/// Unscaled, in the ear's own space.
inline constexpr Vec2 kEarClaws[3] = {{}, {491, 1247}, {-435, -287}};
/// Design x and y of the home and checklist buttons, before the edge margin is taken off x.
inline constexpr Vec2 kHomeButton{65, 707};
inline constexpr Vec2 kChecklistButton{64, 528};
/// The reward burst at the checklist button when a tool is finished (x before the edge margin).
inline constexpr Vec2 kChecklistBurst{63, 430};

// --- targets on the ear ---------------------------------------------------------------------
inline constexpr Vec2 kEarDusts[kDustCount + 1] = {{}, {393, 367}, {462, 285}, {243, 423}, {498, 449}};
inline constexpr Vec2 kPluckGerms[kPluckGermCount + 1] = {{}, {365, 295}, {473, 363}, {522, 216}};
inline constexpr float kPluckGermScales[kPluckGermCount + 1] = {0, 0.9f, 0.7f, 0.7f};
/// Unscaled, on the tweezers' picture.
inline constexpr Vec2 kHeldGerm{30, 15};
inline constexpr Vec2 kPluckerTip{30, 17};
inline constexpr Vec2 kBlowGerms[kBlowGermCount + 1] = {{}, {431, 426}, {345, 490}};
inline constexpr Vec2 kWaterArea{441, 281};
inline constexpr Vec2 kWaterBar{436, 280};
inline constexpr Vec2 kRedSpots[kRedSpotCount + 1] = {{}, {306, 353}, {381, 472}};
inline constexpr Vec2 kTapMarks[kRedSpotCount + 1] = {{}, {309, 498}, {382, 624}};
inline constexpr Vec2 kDrops[kRedSpotCount + 1] = {{}, {304, 390}, {378, 511}};
/// Where the dropper waits above each red spot.
inline constexpr Vec2 kDropperWaits[kRedSpotCount + 1] = {{}, {305, 561}, {379, 682}};
inline constexpr Vec2 kInjectionMarks[kInjectionMarkCount + 1] = {{}, {436, 207}, {293, 449}, {443, 483}};
/// Where the injection is held while it injects each mark.
inline constexpr Vec2 kInjectionHolds[kInjectionMarkCount + 1] = {{}, {584, 188}, {441, 422}, {592, 461}};
inline constexpr Vec2 kHairs[kHairCount + 1] = {{}, {191, 535}, {204, 310}, {561, 488}, {587, 304}};
inline constexpr const char* kHairPictures[kHairCount + 1] = {"", "ES_hair1.png", "ES_hair1.png", "ES_hair2.png",
                                                          "ES_hair2.png"};
/// Unscaled: how far a cut hair falls.
inline constexpr Vec2 kHairFall{30, -100};
inline constexpr Vec2 kProbeStart{2000, 534};
inline constexpr Vec2 kCanalBox{493, 360};
inline constexpr Vec2 kHintLabelParked{2000, 200};
inline constexpr Vec2 kHintLabelShown{940, 90};
inline constexpr Vec2 kHintLabelHidden{2000, 100};

// --- the magnified view ---------------------------------------------------------------------
inline constexpr Vec2 kZoomEar{512, 384};
inline constexpr Vec2 kZoomGerms[kZoomTargetCount + 1] = {{}, {204, 612}, {771, 620}, {178, 315}, {796, 312}};
inline constexpr Vec2 kZoomWounds[kZoomTargetCount + 1] = {{}, {302, 591}, {622, 578}, {326, 373}, {565, 386}};
/// The cream tube's stroke over each wound: from, to.
inline constexpr Vec2 kTubeStrokeFrom[kZoomTargetCount + 1] = {{}, {297, 766}, {624, 766}, {322, 567}, {563, 585}};
inline constexpr Vec2 kTubeStrokeTo[kZoomTargetCount + 1] = {{}, {461, 753}, {778, 740}, {480, 537}, {719, 551}};
inline constexpr Vec2 kLens{200, 400};
inline constexpr Vec2 kLensBox{250, 400};
/// Unscaled, in the zoom layer's space: the box sits this far right of the lens, and below this
/// height the lens follows the finger sideways only.
inline constexpr float kLensBoxOffsetX = 30;
inline constexpr float kLensLowestTouchY = 300;
inline constexpr Vec2 kZoomClose{962, 704};

// --- the checklist popup --------------------------------------------------------------------
inline constexpr Vec2 kChecklistCentre{512, 384};
inline constexpr Vec2 kChecklistClose{774, 674};
inline constexpr Vec2 kListPictures[kToolCount + 1] = {{},         {353, 573}, {340, 454}, {339, 348},
                                                       {345, 220}, {347, 116}, {565, 572}, {568, 454},
                                                       {573, 327}, {578, 209}, {581, 119}};
inline constexpr Vec2 kListBoxes[kToolCount + 1] = {{},         {428, 567}, {428, 448}, {428, 346}, {428, 227},
                                                    {428, 117}, {657, 567}, {657, 448}, {657, 346}, {657, 227},
                                                    {657, 117}};

// --- hints while a tool is held -------------------------------------------------------------
/// An arrow at an untreated target: the target's number and the hint overlay (slot) that shows it.
struct ArrowHint {
    int target;
    int slot;
    Vec2 position;
};
inline constexpr int kMaxArrows = 4;
/// Arrows per tool (count, then the arrows); tools 5 and 8 always point at their one target.
struct ToolArrows {
    int count;
    ArrowHint arrows[kMaxArrows];
};
inline constexpr ToolArrows kArrows[kToolCount + 1] = {
    {},
    {2, {{2, 1, {339, 570}}, {1, 2, {433, 530}}}},
    {4, {{1, 1, {190, 630}}, {2, 2, {190, 405}}, {3, 3, {538, 565}}, {4, 4, {570, 371}}}},
    {4, {{1, 1, {400, 438}}, {2, 2, {441, 381}}, {3, 3, {241, 525}}, {4, 4, {486, 538}}}},
    {3, {{1, 1, {357, 365}}, {2, 2, {472, 442}}, {3, 3, {522, 291}}}},
    {1, {{1, 1, {430, 445}}}},
    {2, {{1, 1, {299, 410}}, {2, 2, {375, 531}}}},
    {3, {{1, 1, {432, 272}}, {2, 2, {294, 513}}, {3, 3, {444, 563}}}},
    {1, {{1, 1, {491, 385}}}},
    {0, {}},
    {0, {}},
};

}  // namespace ear
