#pragma once
// The throat clinic's data: where its nodes stand, how each tool follows the finger and what it
// says. Positions are design units (x times POSX, y times POSY where they are used); offsets
// from the finger or from a node are in the layer's own units. Arrays indexed by a tool or
// target number keep slot 0 empty, as the scene's do.
#include "base/Geometry.h"

namespace throat {

using engine::Vec2;

/// Tools 1 to 7.
inline constexpr int kToolCount = 7;

/// Tool numbers, as the child meets them on the panel.
enum Tool : int {
    CottonBud = 1,
    Plucker,
    Dropper,
    Injection,
    ToolFive,
    Machine,
    Gel,
};

inline constexpr int kBudInjuryCount = 3;
inline constexpr int kGermCount = 3;
inline constexpr int kRedSpotCount = 2;
inline constexpr int kInjectionSiteCount = 3;
inline constexpr int kZoomSpotCount = 4;
inline constexpr int kProbeCount = 10;
inline constexpr int kHintLayerCount = 6;

/// Where a node waits out of play, far outside the screen (unscaled).

// --- the start screen -----------------------------------------------------------------------
inline constexpr Vec2 kStartPatient{566, 130};
inline constexpr Vec2 kStartDecorations[3] = {{}, {244, 425}, {912, 457}};
inline constexpr Vec2 kToolPanel{513, 78};
inline constexpr Vec2 kPreviousButton{212, 106};
inline constexpr Vec2 kNextButton{824, 106};
inline constexpr Vec2 kStartButton{86, 122};
inline constexpr Vec2 kStartFlower{86, 152};
inline constexpr Vec2 kStartFlowerPressed{86, 112};
inline constexpr Vec2 kStartArrow{86, 230};
/// How far below its slot an icon starts before it rises into place.
inline constexpr float kIconRise = 250;
/// The panel slot of each tool; the low slots of tools 5 and 6 hold tall pictures whose tips
/// show on the panel.
inline constexpr Vec2 kSlots[kToolCount + 1] = {{},         {377, 154}, {626, 141}, {378, 157},
                                               {625, 138}, {334, -107}, {563, -263}, {718, 150}};

// --- the play field -------------------------------------------------------------------------
/// Design x and y of the home button, before the edge margin is taken off x.
inline constexpr Vec2 kHomeButton{57, 697};
/// Design x and y of the checklist button, before the edge margin is added to x.
inline constexpr Vec2 kChecklistButton{950, 490};
inline constexpr Vec2 kPatientBody{491, 98};
inline constexpr Vec2 kBudInjuries[kBudInjuryCount + 1] = {{}, {357, 436}, {515, 400}, {432, 399}};
inline constexpr Vec2 kGerms[kGermCount + 1] = {{}, {406, 347}, {489, 366}, {564, 336}};
/// Where a pulled germ is carried.
inline constexpr Vec2 kGermBin{615, 228};
inline constexpr Vec2 kRedSpots[kRedSpotCount + 1] = {{}, {440, 337}, {533, 333}};
inline constexpr Vec2 kInjectionSites[kInjectionSiteCount + 1] = {{}, {467, 399}, {378, 432}, {463, 323}};
/// The drop above each red spot, and where it falls to: slowly at the drag, quickly at the tap.
inline constexpr Vec2 kDropStarts[kRedSpotCount + 1] = {{}, {442, 361}, {531, 365}};
inline constexpr Vec2 kDropEnds[kRedSpotCount + 1] = {{}, {442, 345}, {531, 350}};
/// Unscaled, in the plucker icon's space.
inline constexpr Vec2 kPluckerTop{39, 122};
inline constexpr Vec2 kHintPictureShown{733, 650};
inline constexpr Vec2 kHintPictureParked{1300, 650};
inline constexpr Vec2 kScreenCentre{512, 384};
inline constexpr Vec2 kPopupClose{746, 672};
inline constexpr Vec2 kTickMarks[kToolCount + 1] = {{},         {412, 540}, {688, 542}, {413, 329},
                                                   {567, 542}, {568, 330}, {690, 329}, {414, 142}};
inline constexpr Vec2 kBacteria[kZoomSpotCount + 1] = {{}, {467, 399}, {734, 527}, {890, 390}, {200, 576}};
inline constexpr Vec2 kGelSpots[kZoomSpotCount + 1] = {{}, {200, 399}, {500, 432}, {850, 618}, {481, 674}};
inline constexpr Vec2 kZoomLamp{550, 350};
/// In the lamp's own space, before the screen factors.
inline constexpr Vec2 kLampTool{185, 150};
inline constexpr Vec2 kZoomClose{899, 705};
inline constexpr Vec2 kProgressBar{496, 740};
/// Below this finger height the lamp follows the finger sideways only.
inline constexpr float kLampLowestTouchY = 400;
/// The rectangle tool five must reach to open the zoom view: origin and size.
inline constexpr Vec2 kMouthOrigin{478, 392};
inline constexpr Vec2 kMouthSize{50, 50};

/// What each panel page shows: the page buttons' opacities and its tools.
struct PageState {
    int next;
    int previous;
    int firstTool;
    int lastTool;
};
inline constexpr PageState kPages[3] = {{255, 150, 1, 2}, {255, 255, 3, 4}, {150, 255, 5, 7}};

// --- the tools ------------------------------------------------------------------------------
/// How a tool follows the finger: its icon and its probe, each at an offset from the finger.
struct ToolDrag {
    Vec2 iconOffset;
    int probe;
    Vec2 probeOffset;
};
inline constexpr ToolDrag kDrags[kToolCount + 1] = {
    {},
    {{0, 50}, 1, {0, 120}},
    {{0, 50}, 3, {-12, 145}},
    {{0, 50}, 4, {0, -60}},
    {{0, 50}, 2, {-18, 150}},
    {{0, -450}, 5, {80, 160}},
    {{-20, -300}, 6, {30, 160}},
    {{-20, 0}, 7, {-140, -80}},
};
/// The icon's place at the pick, from the finger: tools 1 to 4 and 7 just above it, tool five
/// far below (its tip at the finger), the machine a little below.
inline constexpr Vec2 kPickOffsets[kToolCount + 1] = {{}, {0, 30}, {0, 30}, {0, 30}, {0, 30}, {0, -450}, {0, -50}, {0, 30}};
/// The icon positions of tools 5, 6 and 7 are shifted by these for their reward bursts.
inline constexpr Vec2 kBurstShifts[kToolCount + 1] = {{}, {}, {}, {}, {}, {-20, 130}, {-20, 300}, {-20, 90}};
/// Where the injection stands while it injects, from the site.
inline constexpr Vec2 kInjectionHold{10, -140};
/// Where the dropper waits above a red spot.
inline constexpr float kDropperAboveSpot = 150;
/// Where the gel tube stands from the gel spot it treats.
inline constexpr Vec2 kGelHold{100, 100};

inline constexpr const char* kVoices[kToolCount + 1] = {
    "",
    "Take the cotton bud to clean the green part.mp3",
    "Pluck out the germs.mp3",
    "Put some Drops on the red spots.mp3",
    "Inject in her mouth.mp3",
    "Let's treat the inner throat now.mp3",
    "Destroy that bacteria with the machine.mp3",
    "apply the gel .mp3",
};
inline constexpr const char* kPraise[4] = {"good .mp3", "Nice job.mp3", "good work!!.mp3", "you have done it!!.mp3"};

// --- arrows while a tool is held ------------------------------------------------------------
/// An arrow at a pending target: the hint layer that shows it and its offset from the target.
struct ArrowHint {
    int layer;
    Vec2 offset;
};
inline constexpr ArrowHint kBudArrows[kBudInjuryCount + 1] = {{}, {1, {-100, 120}}, {2, {-140, 120}}, {3, {120, 120}}};
inline constexpr ArrowHint kGermArrows[kGermCount + 1] = {{}, {1, {-50, 60}}, {2, {0, 60}}, {3, {60, 60}}};
inline constexpr ArrowHint kSpotArrows[kRedSpotCount + 1] = {{}, {1, {-50, 50}}, {2, {15, 60}}};
inline constexpr ArrowHint kSiteArrows[kInjectionSiteCount + 1] = {{}, {1, {-20, 80}}, {2, {-75, 100}}, {3, {-20, 40}}};
/// Tool five's one arrow points at the mouth, from injection site 1.
inline constexpr ArrowHint kMouthArrow{1, {-20, 80}};

// --- node states the steps read -------------------------------------------------------------
inline constexpr int kPulledGerm = 200;
inline constexpr int kDropWaits = 150;
inline constexpr int kInjected = 200;
inline constexpr int kLit = 230;
inline constexpr int kUnlit = 255;
inline constexpr int kSpent = 200;
inline constexpr int kButtonOff = 150;
inline constexpr int kZoomToolIdle = 150;
inline constexpr int kToolFiveInZoom = 100;
/// A rub takes this much opacity off a bud injury.
inline constexpr int kRubStep = 5;
/// Tag of the machine's flicker, so one runs at a time.
inline constexpr int kFlickerTag = 7601;

}  // namespace throat
