#pragma once
// The face-wound scene's data: where its tools rest, where their targets and hints sit, and what
// each tapped bottle does. All positions are design units (x times POSX, y times POSY where they
// are used); a side of +1 or -1 adds or takes 2 x I5_Width after that scaling. Arrays indexed by a
// tool keep tool k at entry k - 1, as the scene's own arrays do.
#include "base/Geometry.h"

namespace face {

using engine::Vec2;

inline constexpr int kToolCount = 7;
inline constexpr int kStepCount = 8;
inline constexpr int kStitchCount = 8;
inline constexpr int kTargetCount = 6;
inline constexpr int kCountdownCount = 5;
inline constexpr int kHintPictureCount = 4;

/// Tool numbers, the values of `whichToolSelected`.
enum Tool : int {
    NoTool = 0,
    OxygenMask,
    AntisepticBottle,
    Syringe,
    MedicineBottle,
    CottonBud,
    DropsBottle,
    Dropper,
};

/// Checklist ticks, the entries of `stepDone`.
enum Step : int {
    MaskAtTheEnd = 0,
    SyringeFilled,
    InjectionGiven,
    BudDipped,
    WoundCleaned,
    Stitched,
    DropperFilled,
    DropsGiven,
};

/// Targets, the entries of `targetSpot`.
enum Target : int {
    FaceForMask = 0,
    AntisepticForSyringe,
    WoundForSyringe,
    MedicineForBud,
    WoundLine,
    DropsForDropper,
};

/// A place and the side an edge shift pushes it to (+1 right, -1 left, 0 none).
struct EdgePoint {
    Vec2 at;
    int side;
};

/// Each tool's panel slot.
inline constexpr EdgePoint kToolHome[kToolCount] = {
    {{501.02f, 26.59f}, 0}, {{946, 271}, 1},  {{81, 374}, -1}, {{947, 421}, 1},
    {{81, 518}, -1},        {{949, 565}, 1},  {{79, 230}, -1},
};

inline constexpr EdgePoint kSidePanels[2] = {{{72, 382}, -1}, {{951.28f, 382}, 1}};

inline constexpr Vec2 kTargetPos[kTargetCount] = {{497.03f, 296.14f}, {712.67f, 335.08f}, {594.86f, 325.1f},
                                                  {736.63f, 334.08f}, {596.86f, 323.1f},  {719.66f, 326.1f}};
/// Along the cut from upper right to lower left: the stitches go in this order.
inline constexpr Vec2 kStitchPoint[kStitchCount] = {{620.82f, 373.02f}, {613.83f, 361.04f}, {605.85f, 349.06f},
                                                    {598.86f, 340.07f}, {589.87f, 328.09f}, {582.88f, 316.11f},
                                                    {575.9f, 305.13f},  {567.91f, 293.15f}};
/// Checklist ticks, left column then right, by step.
inline constexpr Vec2 kTickPos[kStepCount] = {{453.1f, 545.73f},  {452.1f, 411.95f},  {451.1f, 291.15f},
                                              {451.1f, 159.37f},  {674.73f, 546.73f}, {673.74f, 408.96f},
                                              {672.74f, 291.15f}, {672.74f, 158.37f}};

// --- the patient and the scene's furniture ------------------------------------------------
inline constexpr Vec2 kPatient{578.89f, 59.53f};
inline constexpr float kPatientScale = 0.9f;
/// The cut's two pictures sit this far from "bone40" (skeleton units).
inline constexpr Vec2 kWoundOffset{12, -25};
/// Screen units from the top-left corner, before the edge shift.
inline constexpr float kHomeButtonInset = 60;
inline constexpr EdgePoint kNeedle{{259.42f, 514.79f}, -1};
inline constexpr Vec2 kBlueDrop{399.19f, 408.96f};
inline constexpr Vec2 kDropSplash{403.18f, 348.06f};
inline constexpr Vec2 kHintPictures{787.55f, 671.53f};
inline constexpr EdgePoint kChecklistThumb{{251.43f, 649.56f}, -1};
inline constexpr Vec2 kChecklistCentre{512, 384};
inline constexpr Vec2 kChecklistClose{746, 672};

// --- fixed places of the steps --------------------------------------------------------------
inline constexpr Vec2 kMaskOnFace{497.03f, 198.31f};
inline constexpr Vec2 kTray{725.65f, 235.25f};
inline constexpr Vec2 kBottleFlightEnd{705.68f, 228.26f};
inline constexpr Vec2 kSyringeInBottle{704.68f, 450.87f};
inline constexpr Vec2 kSyringeAtWound{585.88f, 465.87f};
inline constexpr Vec2 kCountdownStart{496.03f, 335.08f};
inline constexpr Vec2 kBudInBottle{738.63f, 330.09f};
inline constexpr Vec2 kDropperInBottle{715.67f, 359.04f};
inline constexpr Vec2 kDropperOverFace{394.19f, 499.81f};
inline constexpr Vec2 kFirstStitchNeedle{532.97f, 387};
/// The spent dropper's flight end: the dropper's slot, without its edge shift.
inline constexpr Vec2 kSpentDropperEnd{79, 230};

// --- reward bursts --------------------------------------------------------------------------
inline constexpr Vec2 kMaskBurst{495.03f, 293.15f};
inline constexpr Vec2 kFillBurst{725.65f, 277.18f};
inline constexpr Vec2 kInjectBurst{599.86f, 340.07f};
inline constexpr Vec2 kDipBurst{738.63f, 234.25f};
inline constexpr Vec2 kCleanBurst{596.86f, 330.09f};
inline constexpr Vec2 kStitchBurst{594.86f, 329.09f};
inline constexpr Vec2 kDropperFillBurst{718.66f, 220.27f};
inline constexpr Vec2 kDropsBurst{399.19f, 347.06f};

// --- hint arrows (each bobs 15 down, so it sits above what it points at) --------------------
inline constexpr Vec2 kArrowFace{498.02f, 249.22f};
inline constexpr Vec2 kArrowMaskDrag{494.03f, 379.01f};
inline constexpr EdgePoint kArrowAntisepticSlot{{949.28f, 393.98f}, 1};
inline constexpr EdgePoint kArrowSyringeSlot{{70.73f, 441.91f}, -1};
inline constexpr Vec2 kArrowAntisepticOnTray{709.68f, 410.96f};
inline constexpr Vec2 kArrowWoundForSyringe{585.88f, 374.02f};
inline constexpr Vec2 kArrowSyringeInBottle{720.64f, 569.69f};
inline constexpr Vec2 kArrowSyringeAtWound{591.87f, 649.56f};
inline constexpr EdgePoint kArrowMedicineSlot{{949.28f, 553.72f}, 1};
inline constexpr EdgePoint kArrowBudSlot{{78.71f, 587.67f}, -1};
inline constexpr Vec2 kArrowWoundForBud{579.89f, 375.02f};
inline constexpr Vec2 kArrowMedicineOnTray{732.64f, 396.98f};
/// The needle's arrow after its own release: it takes no edge shift, so it points beside the
/// shifted needle.
inline constexpr Vec2 kArrowNeedle{232.46f, 598.65f};
/// The needle's arrow after the cotton bud's release: the same point, shifted to the left edge.
inline constexpr EdgePoint kArrowNeedleFromBud{kArrowNeedle, -1};
inline constexpr Vec2 kArrowCut{586.88f, 378.01f};
inline constexpr EdgePoint kArrowDropsSlot{{955.27f, 660.56f}, 1};
inline constexpr EdgePoint kArrowDropperSlot{{70.73f, 297.14f}, -1};
inline constexpr Vec2 kArrowDropsOnTray{712.67f, 382};
inline constexpr Vec2 kArrowOverDropper{389.2f, 616.62f};
inline constexpr Vec2 kArrowMaskSlot{501.02f, 228.26f};

// --- the three bottles ----------------------------------------------------------------------
/// A bottle tapped on the panel flies to the tray and opens; later its tool closes it.
struct BottleData {
    int tool;            ///< the bottle's own tool number
    int row;             ///< its row of `bottleParts`
    float lidRise;       ///< how far the lid rises when it opens
    int nextTool;        ///< the tool the opened bottle makes usable
    const char* voice;   ///< the instruction voice of that tool
    float voiceSeconds;  ///< its length
    EdgePoint arrow;     ///< the arrow at that tool's slot
    float closeDelay;    ///< seconds from the tool's use to the lid's closing
    bool closeSoundFirst;  ///< the lid's sound opens the closing (else it ends it)
    float parkDelay;     ///< seconds from the tool's use until the bottle leaves the tray
};

inline constexpr BottleData kBottles[3] = {
    {AntisepticBottle, 0, 100, Syringe, "Fill the injection with antiseptic.mp3", 2.55f, kArrowSyringeSlot, 0.3f,
     false, 0.9f},
    {MedicineBottle, 1, 130, CottonBud, "dip the cotton bud in the medicine.mp3", 2.5f, kArrowBudSlot, 1.2f, true,
     1.2f},
    {DropsBottle, 2, 130, Dropper, "Now take some drops of antiseptic .mp3", 2.5f, kArrowDropperSlot, 0.4f, true,
     0.4f},
};

/// Where each drag tool's probe rides from the finger (unscaled); the bottles have none.
inline constexpr Vec2 kProbeOffset[kToolCount] = {{0, 50}, {0, 0}, {10, -135}, {0, 0}, {0, -95}, {0, 0}, {0, -82}};

// --- stitches and drops ---------------------------------------------------------------------
/// Where a stitching probe and the needle ride from the finger (unscaled).
inline constexpr Vec2 kNeedleProbeOffset{80, 50};
inline constexpr Vec2 kNeedleOffset{20, 70};
/// The cut's picture after each stitch.
inline constexpr const char* kStitchedPictures[kStitchCount] = {
    "CW_char_injury2_1.png", "CW_char_injury2_2.png", "CW_char_injury2_3.png", "CW_char_injury2_4.png",
    "CW_char_injury2_5.png", "CW_char_injury2_6.png", "CW_char_injury2_7.png", "CW_char_injury2_8.png"};

/// One drop: the dropper's picture after it and the size the drop spot shrinks to.
struct DropData {
    const char* dropperPicture;
    float spotScale;
};
inline constexpr int kDropCount = 3;
inline constexpr DropData kDrops[kDropCount] = {
    {"CW_Move_Tool7_2.png", 0.8f}, {"CW_Move_Tool7_3.png", 0.5f}, {"CW_Move_Tool7.png", 0}};

}  // namespace face
