#pragma once
// The flu clinic's data: where its props, panel slots, targets, ticks and hidden wipe points sit
// and where its hints point. Positions are design units (x times POSX, y times POSY where they
// are used). Arrays indexed by picture, task or point number keep the lower entries empty, as
// the scene's own arrays do.
#include "base/Geometry.h"

namespace flu {

using engine::Rect;
using engine::Vec2;

/// Task numbers, in the order the child meets them; they are also the values of `currentTool`.
enum Task : int {
    Thermometer = 1,
    Stethoscope,
    Spray,
    Medicine,
    OxygenMask,
    Towel,
};
inline constexpr int kTaskCount = 6;

/// Panel slots of `panelTool`[2..8].
inline constexpr Vec2 kToolHome[9] = {
    {}, {}, {698, 118}, {596, 105}, {365, 128}, {843, 100}, {470, 93}, {45, 138}, {40, 128},
};
/// Panel picture of each task's tool (the mask shows two, 7 and 8).
inline constexpr int kTaskPanelTool[kTaskCount + 1] = {0, 4, 5, 3, 6, 7, 2};

/// Curtain pieces 1..7 and props 1..5.
inline constexpr Vec2 kCurtainPieces[8] = {
    {}, {331, 726}, {336, 729}, {339, 703}, {126, 457}, {127, 459}, {562, 474}, {563, 489},
};
inline constexpr Vec2 kPropItems[6] = {{}, {346, -50}, {338, 400}, {327, 266}, {325, 266}, {-10, 163}};
/// Local z order of each prop once all are built.
inline constexpr int kPropZ[6] = {0, 5, 2, 4, 4, 4};

/// Checklist ticks 1..6, one per task.
inline constexpr Vec2 kCheckTicks[kTaskCount + 1] = {
    {}, {453, 547}, {450, 359}, {451, 180}, {651, 547}, {653, 358}, {653, 199},
};

/// Targets on the patient (lower-left corner, width, height).
inline const Rect kMouthRect(327, 540, 100, 100);
inline const Rect kChestRect(214, 446, 200, 70);
inline const Rect kNoseRect(314, 557, 60, 60);
inline const Rect kFaceRect(323, 550, 100, 100);

/// Where the dragged pictures and probes ride, from the finger.
inline constexpr Vec2 kThermometerOffset{-30, 30};
inline constexpr Vec2 kThermometerProbeOffset{-60, 0};
inline constexpr Vec2 kScopeOffset{0, 50};
inline constexpr Vec2 kScopeIndicatorOffset{-90, 10};
inline constexpr Vec2 kScopeHeartOffset{45, 108};
inline constexpr Vec2 kSprayOffset{0, 120};
inline constexpr Vec2 kSprayProbeOffset{0, 155};
inline constexpr Vec2 kSpoonOffset{-30, 0};
inline constexpr Vec2 kMaskOffset{-220, 60};
inline constexpr float kMaskProbeDx = 40, kMaskProbeDy = 80;
/// The mask follows the finger's x only left of this line.
inline constexpr float kMaskMaxX = 340;

/// Where the medicine's props rest and pour.
inline constexpr Vec2 kSpoonRest{489, 37};
inline constexpr Vec2 kSpoonPour{575, 240};
inline constexpr Vec2 kBottleRest{446, 102};
inline constexpr float kBottleRestAngle = -75;
inline constexpr Vec2 kBottlePour{462, 257};
/// Where the placed mask rests.
inline constexpr Vec2 kMaskOnFace{69, 536};
inline constexpr Vec2 kMaskSmoke{327, 547};

/// A hint arrow: position, rotation, delay and direction code.
struct Arrow {
    Vec2 at;
    float rotation;
    float delay;
    int direction;
};
/// The arrow at each task's panel tool, shown when the task before it ends (and after a release).
inline constexpr Arrow kPanelArrows[kTaskCount + 1] = {
    {},
    {{358, 249}, 0, 0.1f, 1},
    {{854, 198}, 0, 0.5f, 0},
    {{595, 213}, 0, 0.1f, 0},
    {{453, 217}, 0, 0.1f, 0},
    {{290, 163}, 0, 0, 0},
    {{702, 245}, 0, 0, 0},
};
/// The arrow at each task's target, shown at the pick-up.
inline constexpr Arrow kTargetArrows[kTaskCount + 1] = {
    {},
    {{326, 592}, 0, 0.1f, 0},
    {{326, 492}, 0, 0.1f, 0},
    {{325, 625}, 0, 0.1f, 0},
    {{285, 549}, -90, 0, 2},
    {{372, 553}, 90, 0, 2},
    {},
};
/// The arrow at the pouring spoon while the medicine pours (shown after its delay).
inline constexpr Arrow kPouringSpoonArrow{{564, 279}, 0, 2.0f, 0};
/// The arrow at the pouring bottle when the emptied spoon is back.
inline constexpr Arrow kBottleArrow{{453, 217}, 0, 0, 0};
/// The arrow back at the placed mask once it may come off.
inline constexpr Arrow kPlacedMaskArrow{{372, 553}, 90, 3.0f, 2};
/// The arrow at the filled spoon after it was dropped away from the mouth.
inline constexpr Arrow kFilledSpoonArrow{{559, 276}, 0, 0.1f, 0};

/// Reward bursts at each task's end (the last at the window centre).
inline constexpr Vec2 kTaskBursts[kTaskCount + 1] = {
    {}, {332, 538}, {332, 538}, {332, 538}, {319, 543}, {326, 543}, {},
};

/// The hidden wipe points 1..36, a spiral from the upper left inwards; entry 0 stays (0, 0).
inline constexpr int kHiddenPointCount = 36;
inline constexpr Vec2 kHiddenPoints[kHiddenPointCount + 1] = {
    {},
    {120, 692}, {117, 580}, {127, 450}, {119, 251}, {145, 152}, {341, 202}, {455, 209}, {657, 210},
    {819, 190}, {869, 198}, {851, 327}, {830, 481}, {836, 642}, {813, 707}, {592, 703}, {402, 728},
    {279, 710}, {205, 637}, {202, 485}, {253, 343}, {462, 326}, {592, 334}, {700, 337}, {700, 524},
    {684, 593}, {532, 625}, {358, 625}, {355, 466}, {430, 418}, {554, 411}, {625, 471}, {584, 523},
    {528, 574}, {406, 563}, {416, 500}, {480, 500},
};
/// Side of a hidden point's square (scene units, lower-left corner at the point).
inline constexpr float kHiddenPointArea = 100;

}  // namespace flu
