#pragma once
// The foot clinic's data: the tools, targets and hints of its two scenes. Positions are design
// units (x times POSX, y times POSY where they are used) unless a name says "unscaled"; x values
// of edge items get the tall-phone margin added where they are used. Arrays indexed by a tool,
// injury or tick number keep slot 0 empty, as the scenes' own arrays do.
#include "base/Geometry.h"

/// Level 8, `game_solemender_view`: seven tools in any order, one injury each.
namespace sole {

using engine::Vec2;

inline constexpr int kToolCount = 7;

/// Tool numbers, as the panel holds them.
enum Tool : int {
    GermKiller = 1,
    Powder,
    Syringe,
    Plucker,
    IceBag,
    BandAid,
    IceBowl,
};

/// One panel tool: where it rests, what it treats and what its pick-up says and shows.
struct ToolData {
    Vec2 home;           ///< design point; x gets 2 x I5_Width
    int injury;          ///< the injury it treats
    int tick;            ///< its checklist tick (`stepDone` index)
    const char* voice;   ///< the instruction line at pick-up
    float gate;          ///< seconds the sound gate stays closed after that line
    Vec2 arrowOffset;    ///< unscaled, from the injury to the hint arrow
    const char* bubble;  ///< the thinking bubble's picture while held
    Vec2 pickOffset;     ///< unscaled, from the finger to the held picture at pick-up
};

inline constexpr ToolData kTools[kToolCount + 1] = {
    {},
    {{619, 78}, 2, 2, "kill the germs.mp3", 1.51f, {0, 60}, "sole_mender_Thinking-Popup_5.png", {0, 60}},
    {{734, 114}, 7, 7, "sprinkle some antiseptic on the red wound.mp3", 3.09f, {0, 35},
     "sole_mender_Thinking-Popup_6.png", {0, 55}},
    {{836, 77}, 5, 5, "Inject on the dark area.mp3", 2.06f, {0, 42}, "sole_mender_Thinking-Popup_4.png", {0, 50}},
    {{957, 82}, 6, 6, "Pluckout those germs from the nail.mp3", 2.19f, {0, 50}, "sole_mender_Thinking-Popup_2.png",
     {0, 60}},
    {{953, 178}, 3, 3, "put the ice bag.mp3", 1.51f, {0, 42}, "sole_mender_Thinking-Popup_7.png", {0, 60}},
    {{826, 188}, 1, 1, "Place the bandaid on the injuries.mp3", 2.03f, {0, 35}, "sole_mender_Thinking-Popup_3.png",
     {0, 60}},
    {{641, 169}, 4, 4, "Apply ice on the wounds.mp3", 2.03f, {0, 30}, "sole_mender_Thinking-Popup_1.png", {0, 60}},
};

inline constexpr int kInjuryCount = 7;
inline constexpr Vec2 kInjuries[kInjuryCount + 1] = {{},         {324, 144}, {181, 633}, {294, 418},
                                                     {192, 286}, {295, 571}, {349, 505}, {357, 338}};
inline constexpr Vec2 kTicks[kToolCount + 1] = {{},         {471, 519}, {680, 297}, {476, 357},
                                                {472, 200}, {683, 540}, {683, 411}, {683, 158}};

/// Unscaled, from the finger to a dragged tool (the ice bowl's cube keeps its pick-up offset).
inline constexpr Vec2 kDragOffset{0, 55};
/// Unscaled, from the finger to the powder's hit probe.
inline constexpr Vec2 kPowderProbeOffset{-40, 40};
/// Unscaled, from the injury to the placed syringe and the gripping plucker.
inline constexpr Vec2 kSyringeAtBruise{130, 35};
inline constexpr Vec2 kPluckerGrip{63, -24};
inline constexpr Vec2 kPluckerTug{60, -24};
/// Unscaled, from the germs to where the germ killer sprays.
inline constexpr Vec2 kGermKillerAt{0, 80};

// Frame pictures (design points where placed).
inline constexpr Vec2 kHomeButton{57, 697};  ///< x loses 2 x I5_Width
inline constexpr Vec2 kPatient{789, 292};
inline constexpr Vec2 kPillow{295, 130};
inline constexpr Vec2 kBottomPanel{715, 106};  ///< x gets 3 x I5_Width
inline constexpr Vec2 kLeg{277, 259};
inline constexpr Vec2 kToolShadows[3] = {{}, {734, 60}, {954, 125}};  ///< x gets 2 x I5_Width
inline constexpr Vec2 kTapPrompts[3] = {{}, {324, 144}, {349, 505}};
inline constexpr Vec2 kPowderSprinkle{-18, 1};  ///< in the powder tool's own space
inline constexpr Vec2 kGermDropTop{181, 640};
inline constexpr Vec2 kGermDropBottom{181, 618};
inline constexpr Vec2 kChecklistCentre{512, 384};
inline constexpr Vec2 kChecklistThumb{950, 490};  ///< x gets 2 x I5_Width
inline constexpr Vec2 kChecklistClose{746, 672};
inline constexpr Vec2 kThinkingBubble{865, 708};  ///< x gets 2 x I5_Width

}  // namespace sole

/// Level 9, `Foot_SurgeryView`: five tools, the band-aid only once the thorn is out.
namespace footsurgery {

using engine::Vec2;

inline constexpr int kToolCount = 5;

enum Tool : int {
    BandAid = 1,
    Plucker,
    Dropper,
    Tissue,
    IceBowl,
};

/// One panel tool.
struct ToolData {
    Vec2 icon;              ///< the panel icon's centre
    Vec2 heldAnchor;        ///< the held picture's anchor
    Vec2 probeOffset;       ///< from the finger to the probe
    bool probeScaled;       ///< whether probeOffset.y is multiplied by POSY
    const char* voice;      ///< the instruction line
    const char* praise;     ///< the praise line when it is done
    bool burst;             ///< whether the finish bursts at burstAt
    Vec2 burstAt;
    int arrowCount;         ///< hint arrows while it is held and not done
    Vec2 arrows[2];         ///< at hint layers 1 and 2
};

inline constexpr ToolData kTools[kToolCount + 1] = {
    {},
    {{80, 145}, {0.5f, 0.2f}, {0, 0}, false, "Put the bandaids on the injured parts.mp3", "Nice job.mp3", true,
     {669, 293}, 1, {{677, 400}, {}}},
    {{228, 98}, {0.2f, 0.5f}, {130, -20}, false, "remove the thorns.mp3", "Good.mp3", true, {669, 293}, 1,
     {{650, 350}, {}}},
    {{413, 90}, {0.5f, 0.8f}, {0, -80}, true, "Drop the antiseptic on the injured toe and finger.mp3", "Good job.mp3",
     true, {585, 538}, 2, {{555, 630}, {607, 620}}},
    {{780, 144}, {0.5f, 0.2f}, {0, 30}, false, "Use the tissue to clean the leftover wound.mp3", "nice.mp3", true,
     {669, 293}, 1, {{677, 400}, {}}},
    {{935, 128}, {0.5f, 0.4f}, {0, 30}, false, "Apply ice on it!.mp3", "Very well done.mp3", false, {}, 2,
     {{609, 510}, {608, 190}}},
};
/// The ice bowl's held anchor on the tall layout.
inline constexpr Vec2 kIceBowlAnchorTall{0.5f, 0.2f};

// The foot and its targets.
inline constexpr Vec2 kPatient{378, 274};
inline constexpr Vec2 kToolPanel{512, 62};
inline constexpr Vec2 kLeg{585, 295};
inline constexpr Vec2 kBlisters[3] = {{}, {602, 410}, {606, 95}};
/// Where each blister's reward bursts when it is cleared.
inline constexpr Vec2 kBlisterBursts[3] = {{}, {610, 408}, {608, 105}};
inline constexpr Vec2 kTissueWound{666, 290};
inline constexpr Vec2 kBandageWound{666, 287};
inline constexpr Vec2 kRedInjuries[3] = {{}, {577, 512}, {575, 510}};
inline constexpr Vec2 kThorn{653, 291};
inline constexpr Vec2 kBandage{660, 308};
inline constexpr Vec2 kClickToRemove{686, 407};
inline constexpr Vec2 kProbeStart{2000, 534};
inline constexpr Vec2 kDrops[3] = {{}, {559, 589}, {610, 587}};
/// Unscaled: how far a drop falls.
inline constexpr Vec2 kDropFall{0, 50};
inline constexpr Vec2 kThornHints[4] = {{}, {632, 380}, {533, 330}, {592, 241}};
inline constexpr float kThirdThornHintRotation = 336;
inline constexpr Vec2 kHintShown{837, 534};
inline constexpr Vec2 kHintParked{2000, 534};
/// Where the plucker rests on the foot holding the thorn.
inline constexpr Vec2 kPluckerRest{480, 332};
/// Where the dropper waits over the toe, then over the finger.
inline constexpr Vec2 kDropperFirst{559, 743};
inline constexpr Vec2 kDropperSecond{612, 743};

// Frame: design x of edge items before the margin (home and checklist lose 2 x I5_Width, the
// sticker panel gains it).
inline constexpr Vec2 kHomeButton{65, 707};
inline constexpr Vec2 kChecklistThumb{64, 528};
inline constexpr Vec2 kChecklistBurst{63, 430};
inline constexpr Vec2 kChecklistCentre{512, 384};
inline constexpr Vec2 kChecklistClose{774, 674};
inline constexpr Vec2 kCheckSigns[kToolCount + 1] = {{}, {455, 514}, {459, 347}, {467, 187}, {685, 514}, {685, 348}};

// The sticker panel.
inline constexpr int kStickerCount = 6;
inline constexpr Vec2 kStickerPanel{952, 384};
inline constexpr Vec2 kClearButton{973, 273};
inline constexpr Vec2 kStickerIcons[kStickerCount + 1] = {{},         {928, 318}, {934, 380}, {997, 378},
                                                          {992, 441}, {988, 320}, {927, 445}};
inline constexpr Vec2 kFootSticker{646, 106};
/// Unscaled bounds of the finger while the sticker is dragged, and the sticker's lift above it.
inline constexpr float kStickerLeft = 80, kStickerRight = 969, kStickerBottom = 50, kStickerTop = 715;
inline constexpr float kStickerLift = 50;

}  // namespace footsurgery
