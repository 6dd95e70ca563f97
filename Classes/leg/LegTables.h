#pragma once
// The leg clinic's data: its tasks and tools, where its pictures sit and where its arrows point.
// All positions are design units (x times POSX, y times POSY where they are used). Arrays indexed
// by a task, a tool, an icon or an injury number keep slot 0 empty, as the scene's do.
#include "base/Geometry.h"

namespace leg {

using engine::Vec2;

/// The six tasks, in the order they must be done; also the check-list ticks.
enum Task : int { IceTask = 1, ThornTask, TissueTask, AntisepticTask, BandAidTask, InjectionTask };
inline constexpr int kTaskCount = 6;

/// Values of `currentTool`: the tool last picked up.
enum Tool : int { IcePack = 1, Tweezers, GrippedThorn, Tissue, Antiseptic, BandAid, Syringe };
inline constexpr int kToolCount = 7;

/// Panel icons (and their home places) by icon number: which tool each one gives.
inline constexpr int kIconCount = 6;
inline constexpr Vec2 kToolHomes[kIconCount + 1] = {{}, {921, 152}, {705, 153}, {494, 205},
                                                    {520, 320}, {719, 305}, {907, 320}};

/// One tool of `currentTool`.
struct ToolData {
    int task;               ///< the task it serves
    int icon;               ///< its panel icon ("LegV_PanelTool%d.png")
    int held;               ///< its picture in the hand ("LegV_UseTool%d.png")
    const char* voice;      ///< the task's instruction voice, at the first pick-up
    const char* praise;     ///< its line for RandomVocal ("" for none)
    Vec2 heldOffset;        ///< the held picture from the touch, squeezed layout
    Vec2 heldOffsetWide;    ///< the same, unsqueezed layout
    bool probeFollows;      ///< whether the probe is its working tip
    Vec2 probeOffset;       ///< the probe from the touch, squeezed layout
    Vec2 probeOffsetWide;   ///< the same, unsqueezed layout
    bool returnArrow;       ///< whether the arrow shows again when it goes back
    Vec2 returnArrowAt;     ///< where
};

inline constexpr ToolData kTools[kToolCount + 1] = {
    {},
    {IceTask, 5, 3, "Apply ice in the affected areas.mp3", "good job.mp3", {0, 70}, {0, 50}, false, {}, {}, true,
     {722, 394}},
    {ThornTask, 2, 4, "remove the thorns.mp3", "ouch!.mp3", {-70, 40}, {-70, 20}, false, {}, {}, true, {690, 215}},
    {ThornTask, 2, 4, "remove the thorns.mp3", "you are doing good.mp3", {}, {}, false, {}, {}, false, {}},
    {TissueTask, 6, 5, "Use tissues to clean up the wound.mp3", "oh! it hurts.mp3", {0, 50}, {0, 30}, true, {0, 80},
     {0, 60}, true, {900, 449}},
    {AntisepticTask, 4, 1, "apply the antiseptic.mp3", "Your are doing great.mp3", {0, 60}, {0, 30}, false, {}, {},
     true, {526, 389}},
    {BandAidTask, 3, 2, "Place the bandaid on the wounds.mp3", "Ouch! It pains.mp3", {0, 30}, {0, 30}, false, {}, {},
     true, {500, 303}},
    {InjectionTask, 1, 6, "give the injection to avoid the infection.mp3", "", {-120, 40}, {-120, 10}, true,
     {-230, 30}, {-230, 0}, true, {905, 209}},
};

/// Where the tweezers take hold of a picked-up tool: 70 left of and 20 above the touch.
inline constexpr Vec2 kTweezersPickUpOffset{-70, 20};
/// The antiseptic is taken only at or above this touch height, the band-aid at or below this one:
/// their icons overlap.
inline constexpr float kAntisepticLowestY = 285;
inline constexpr float kBandAidHighestY = 240;

// --- the intro ------------------------------------------------------------------------------
inline constexpr Vec2 kBriefcase{83, 352};        ///< x before three edge margins are taken off
inline constexpr Vec2 kBriefcaseArrow{84, 467};   ///< the same
inline constexpr Vec2 kIntroShadow{572, 271};
inline constexpr Vec2 kIntroPatient{652, 69};
inline constexpr Vec2 kCurtain{512, 770};
inline constexpr Vec2 kIntroInjury{429, 230};
inline constexpr float kIntroLockSeconds = 6.2f;
inline constexpr float kIntroBlinkSeconds = 3.0f;

// --- the treatment view ---------------------------------------------------------------------
inline constexpr Vec2 kHomeButton{961, 703};      ///< x before two edge margins are added
inline constexpr Vec2 kChecklistButton{70, 82};   ///< x before two edge margins are taken off
inline constexpr Vec2 kHintFrameBack{170, 622};
inline constexpr Vec2 kPatient{150, -80};
inline constexpr Vec2 kHintFrame{155, 639};
inline constexpr Vec2 kPatientShadow{485, 389};
inline constexpr Vec2 kLeg{471, 587};
inline constexpr Vec2 kToolPanel{701, 188};

/// Injuries: 1 iced, 2 wiped, 3 the upper thorn, 4 the lower thorn, 5 dabbed, 6 covered, 7 dabbed
/// (over 2, seen once the tissue has worked).
inline constexpr int kInjuryCount = 7;
inline constexpr Vec2 kInjuries[kInjuryCount + 1] = {{},         {306, 390}, {217, 269}, {416, 516},
                                                     {250, 352}, {349, 487}, {139, 200}, {217, 269}};
/// Their scales: 0 means POSX/POSY, else SCALEXY times the value.
inline constexpr float kInjuryScales[kInjuryCount + 1] = {0, 0, 0, 1.5f, 1.5f, 0.8f, 0, 0.8f};

/// The two thorns by `pickedThorn`: 1 the upper, 2 the lower.
struct ThornData {
    int injury;      ///< its injury slot
    Vec2 mark;       ///< the mark shown while it is held
    Vec2 takenAt;    ///< where the closed tweezers stand on it
    Vec2 gripAt;     ///< where the gripping tweezers stand (their bottom-left corner)
    Vec2 burstAt;    ///< the reward once it is out
};
inline constexpr ThornData kThorns[3] = {
    {},
    {3, {413, 514}, {521, 557}, {405, 484}, {409, 521}},
    {4, {244, 349}, {353, 393}, {237, 319}, {317, 398}},
};
/// The pull: twice a 10-degree wiggle of 0.4 s each way, then out by this much in 0.5 s.
inline constexpr Vec2 kPullMove{100, 0};

/// The rubbing tasks: what one overlapping move does besides taking 1 off the target's opacity.
struct RubData {
    float cryTime;       ///< seconds before the cry may start again
    const char* sound;   ///< the rubbing sound
    float soundTime;     ///< seconds before it may start again
    bool towelFlag;      ///< its sound flag: towelSoundPlayed, else rubSoundPlayed
};
inline constexpr RubData kIceRub{2.3f, "ice rub.mp3", 1.57f, false};
inline constexpr RubData kTissueRub{2.4f, "towel.mp3", 0.8f, true};
inline constexpr RubData kAntisepticRub{2.4f, "cotton swab.mp3", 0.56f, false};
/// The praise line plays when a target reaches this opacity; at or below kRubbedAway it is done.
inline constexpr int kPraiseOpacity = 200;
inline constexpr int kRubbedAway = 9;

// --- arrows and bursts ----------------------------------------------------------------------
inline constexpr Vec2 kIceIconArrow{722, 394};
inline constexpr Vec2 kIceSideArrow{345, 400};
inline constexpr Vec2 kIceBurst{317, 398};
inline constexpr Vec2 kTweezersIconArrow{690, 215};
inline constexpr Vec2 kLowerThornSideArrow{290, 355};
inline constexpr Vec2 kUpperThornSideArrow{480, 516};
inline constexpr Vec2 kTissueIconArrow{900, 430};
inline constexpr Vec2 kTissueSideArrow{262, 261};
inline constexpr Vec2 kTissueBurst{216, 270};
inline constexpr Vec2 kAntisepticIconArrow{526, 389};
inline constexpr Vec2 kInjury5SideArrow{376, 485};
inline constexpr Vec2 kInjury7SideArrow{258, 260};
inline constexpr Vec2 kInjury5Burst{342, 502};
inline constexpr Vec2 kInjury7Burst{217, 274};
inline constexpr Vec2 kBandAidIconArrow{500, 303};
inline constexpr Vec2 kBandAidSideArrow{170, 201};
inline constexpr Vec2 kBandAidPlaced{134, 212};
inline constexpr Vec2 kBandAidArrow{157, 269};
inline constexpr Vec2 kSyringeIconArrow{905, 209};
inline constexpr Vec2 kSyringeTargetArrow{289, 428};
/// The injection place: origin and size.
inline constexpr Vec2 kInjectionOrigin{281, 400};
inline constexpr Vec2 kInjectionSize{100, 100};
inline constexpr Vec2 kSyringePlaced{455, 394};
inline constexpr Vec2 kSyringeArrow{503, 456};
inline constexpr Vec2 kInjectionBurst{323, 420};

// --- the check list -------------------------------------------------------------------------
inline constexpr int kChecklistClosedTag = 1001;
inline constexpr int kChecklistOpenTag = 1005;
inline constexpr Vec2 kChecklistClose{782, 705};
inline constexpr Vec2 kTicks[kTaskCount + 1] = {{},         {477, 535}, {479, 372}, {481, 208},
                                                {681, 535}, {681, 371}, {680, 207}};
/// Seconds between the ticks coming up, by task number.
inline constexpr float kTickStep = 0.25f;

// --- the ending -----------------------------------------------------------------------------
inline constexpr float kEndingDelay = 3.0f;

// --- marks on nodes -------------------------------------------------------------------------
/// `probe` tag while a taken thorn waits for its pull, and once the pull has ended.
inline constexpr int kPullInProgress = 5;
inline constexpr int kPullEnded = 1;
/// Opacity of the icon of the task that is due, and of every other icon.
inline constexpr int kIconDue = 255;
inline constexpr int kIconWaiting = 150;

}  // namespace leg
