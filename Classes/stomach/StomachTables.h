#pragma once
// The stomach surgery's data: where its panels, tools, machines, targets and ticks sit. All
// positions are design units (x times POSX, y times POSY where they are used). An edge term is a
// multiple of I5_Width added to the scaled x: negative for left-hand items, positive for
// right-hand ones. Arrays are indexed from 0, as the scenes' own arrays are.
#include <array>

#include "base/Geometry.h"

namespace stomach {

using engine::Vec2;

/// A design point with an edge margin of `i5` times I5_Width added after scaling.
struct EdgePoint {
    float x = 0;
    float y = 0;
    float i5 = 0;
};

/// Where a node stands when it is out of play (unscaled).

// --- the check-up and operation scene -------------------------------------------------------

inline constexpr int kViewOneTools = 6;
inline constexpr int kViewTwoTools = 6;
inline constexpr int kHitAreas = 8;
inline constexpr int kGerms = 6;
inline constexpr int kBloodSpots = 4;
inline constexpr int kLiquidSpots = 7;
inline constexpr int kArrows = 8;

/// Where the patient lies once she has risen into view, and how far the zoom lifts her.
inline constexpr Vec2 kPatientRest{508.01f, -10};
inline constexpr Vec2 kPatientZoomLift{0, 100};

/// Entries 0..2: the panels' start places off the screen; 3..5 their places on it.
inline constexpr std::array<EdgePoint, 6> kPanelPositions = {
    {{-500, 540, 0}, {-500, 178, 0}, {1300, 349, 0}, {106, 540, -2}, {106, 178, -2}, {893, 349, 2}}};

inline constexpr std::array<EdgePoint, kViewOneTools> kViewOneToolStart = {
    {{-500, 550, -2}, {1200, 466, 2}, {-500, 261, -2}, {-500, 178, -2}, {-500, 93, -2}, {1300, 242, 2}}};
inline constexpr std::array<EdgePoint, kViewOneTools> kViewOneToolHome = {
    {{85, 550, -2}, {924, 466, 2}, {87, 261, -2}, {80, 178, -2}, {82, 93, -2}, {1002, 242, 2}}};
/// Seconds before each check-up tool slides in.
inline constexpr std::array<float, kViewOneTools> kViewOneToolDelay = {0, 1.0f, 0.5f, 0.5f, 0.5f, 1.0f};

/// X-ray scanner: 0 head, 1 and 4 still pictures, 2 on switch, 3 off switch, 5 screen.
inline constexpr std::array<EdgePoint, 6> kXrayPositions = {
    {{1116, 201, 2}, {950, 218, 2}, {891, 134, 2}, {927, 140, 2}, {972, 132, 2}, {949, 221, 2}}};
inline constexpr std::array<Vec2, 6> kBpPartPositions = {
    {{652, 375}, {643, 235}, {591, 304}, {699, 287}, {625, 497}, {623.82f, 499.81f}}};
inline constexpr std::array<Vec2, 6> kViewOneTickPositions = {{{464.08f, 545.73f},
                                                               {453.1f, 344.07f},
                                                               {455.09f, 171.35f},
                                                               {677.73f, 551.72f},
                                                               {675.73f, 344.07f},
                                                               {677.73f, 165.36f}}};
/// 0, 1 the chest spots; 2 the arm (cuff); 3 the mouth; 4 the arm (syringe); 5..7 X-ray zones.
inline constexpr std::array<Vec2, kHitAreas> kHitAreaPositions = {{{547.94f, 363.03f},
                                                                   {450.1f, 363.03f},
                                                                   {591.87f, 302.14f},
                                                                   {493.03f, 507.8f},
                                                                   {595.86f, 280.17f},
                                                                   {453.1f, 214.28f},
                                                                   {459.09f, 273.18f},
                                                                   {529.97f, 278.17f}}};
/// The liquid tool's pick area in the operation view.
inline constexpr EdgePoint kLiquidPickArea{920.33f, 314.12f, 2};

inline constexpr std::array<EdgePoint, kViewTwoTools> kViewTwoToolStart = {
    {{-800, 530, -2}, {-800, 172, -2}, {1500, 473, 2}, {1500, 469, 2}, {2000, -39, 2}, {2000, 186, 2}}};
inline constexpr std::array<EdgePoint, kViewTwoTools> kViewTwoToolHome = {
    {{-115, 530, -2}, {-238, 172, -2}, {877, 473, 2}, {971, 469, 2}, {1686, -39, 2}, {1613, 186, 2}}};
/// Seconds before each operation tool slides in.
inline constexpr std::array<float, kViewTwoTools> kViewTwoToolDelay = {0, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr std::array<EdgePoint, 2> kMaskPartStart = {{{-800, 634.59f, -2}, {-800, 565, -2}}};
inline constexpr std::array<EdgePoint, 2> kMaskPartHome = {{{57.75f, 634.59f, -2}, {-335, 565, -2}}};
inline constexpr std::array<Vec2, 6> kViewTwoTickPositions = {
    {{453.1f, 563.71f}, {454.1f, 389.99f}, {461.09f, 213.28f}, {679.72f, 560.71f}, {682.72f, 387}, {685.72f, 213.28f}}};

inline constexpr std::array<Vec2, kGerms> kGermPositions = {{{527.97f, 287.16f},
                                                             {465.08f, 269.19f},
                                                             {497.03f, 246.23f},
                                                             {503.02f, 228.26f},
                                                             {469.07f, 208.29f},
                                                             {516.99f, 200.3f}}};
inline constexpr std::array<Vec2, kGerms> kGermZoomPositions = {{{559.92f, 406.96f},
                                                                 {384.21f, 358.04f},
                                                                 {472.07f, 288.16f},
                                                                 {494.03f, 234.25f},
                                                                 {398.19f, 164.36f},
                                                                 {532.97f, 154.38f}}};
inline constexpr std::array<Vec2, kBloodSpots> kBloodPositions = {
    {{457.09f, 256.21f}, {482.05f, 270.19f}, {492.03f, 211.28f}, {522.98f, 252.22f}}};
inline constexpr std::array<Vec2, kBloodSpots> kBloodZoomPositions = {
    {{363.25f, 306.13f}, {429.14f, 351.05f}, {459.09f, 176.34f}, {558.92f, 302.14f}}};
inline constexpr std::array<Vec2, kLiquidSpots> kLiquidPositions = {{{460.09f, 293.15f},
                                                                     {494.03f, 261.2f},
                                                                     {531.97f, 267.19f},
                                                                     {463.08f, 241.24f},
                                                                     {500.02f, 236.24f},
                                                                     {527.97f, 238.24f},
                                                                     {514, 197.31f}}};
inline constexpr std::array<Vec2, kLiquidSpots> kLiquidZoomPositions = {{{372.23f, 418.94f},
                                                                         {471.07f, 343.07f},
                                                                         {582.88f, 355.05f},
                                                                         {369.24f, 265.2f},
                                                                         {490.04f, 254.21f},
                                                                         {576.89f, 263.2f},
                                                                         {502.02f, 137.41f}}};
/// Unscaled: a dirt spot stands this far right of its liquid spot.
inline constexpr float kDirtShiftX = 10;

/// Where the step arrow points while a tool's step waits (the check-up, then the operation).
inline constexpr std::array<EdgePoint, kViewOneTools> kViewOneToolArrows = {{{189.53f, 540.74f, -2},
                                                                             {883.39f, 620.61f, 2},
                                                                             {104.67f, 315.13f, -2},
                                                                             {77.72f, 240.24f, -2},
                                                                             {96.68f, 145.39f, -2},
                                                                             {}}};
inline constexpr std::array<EdgePoint, kViewTwoTools> kViewTwoToolArrows = {{{189.53f, 540.74f, -2},
                                                                             {92.69f, 311.12f, -2},
                                                                             {873.41f, 615.62f, 2},
                                                                             {970.25f, 591.66f, 2},
                                                                             {929.31f, 380.01f, 2},
                                                                             {874.41f, 317.11f, 2}}};

/// Liquid bar per counted hit, in percent; 13 hits fill it.
inline constexpr int kLiquidBarPerHit = 8;
/// Pump bar per pumped dirt spot, in percent.
inline constexpr float kPumpBarPerSpot = 30;
/// Opacity a liquid spot gains per counted hit.
inline constexpr int kLiquidSpotStep = 15;

// --- the third phase ---------------------------------------------------------------------------

inline constexpr int kThirdTools = 6;

inline constexpr std::array<EdgePoint, 6> kThirdPanelPositions = {
    {{-500, 540, 0}, {-500, 178, 0}, {1300, 349, 0}, {106, 545, -3}, {106, 178, -3}, {893, 349, 3}}};
inline constexpr std::array<EdgePoint, kThirdTools> kThirdToolStart = {
    {{-500, 595, 0}, {-500, 476, 0}, {-500, 168, 0}, {1300, 477, 0}, {1600, -200, 0}, {1300, 174, 0}}};
/// Tool 5's entry is the tall-screen place; kThirdBlowerHomeNarrow serves the others.
inline constexpr std::array<EdgePoint, kThirdTools> kThirdToolHome = {
    {{81, 595, -3}, {81, 476, -3}, {81, 168, -3}, {914, 477, 3}, {1250, 188, -2.5f}, {912, 174, 3}}};
inline constexpr EdgePoint kThirdBlowerHomeNarrow{1250, -178, -3};
/// Shadow 5's own place, beside the blower.
inline constexpr EdgePoint kThirdBlowerShadow{1007, 188, 3};
inline constexpr std::array<float, kThirdTools> kThirdToolDelay = {0, 0, 0.5f, 1.0f, 1.0f, 1.0f};

inline constexpr std::array<Vec2, kThirdTools> kThirdTickPositions = {
    {{460, 523}, {461, 348}, {461, 190}, {672, 529}, {672, 364}, {685, 191}}};
inline constexpr std::array<Vec2, 4> kStitchUpPositions = {{{465, 207}, {459, 211}, {454, 214}, {446, 217}}};
/// The lower row; each stands 10 units right of and above its place after scaling.
inline constexpr std::array<Vec2, 4> kStitchDownPositions = {{{465, 163}, {459, 167}, {454, 170}, {446, 173}}};
/// The magnifier's germs, bone germs and liquid spots; germs and bone germs stand 100 units
/// left of their places after scaling.
inline constexpr std::array<Vec2, 4> kMagnifierGerms = {{{750, 570}, {692, 503}, {724, 440}, {625, 393}}};
inline constexpr std::array<Vec2, 4> kMagnifierBoneGerms = {{{565, 416}, {629, 481}, {752, 505}, {721, 601}}};
inline constexpr std::array<Vec2, 4> kMagnifierLiquid = {{{397, 456}, {504, 487}, {684, 612}, {611, 627}}};
/// Offsets from each magnifier target to its hint arrow (plain units).
inline constexpr std::array<Vec2, 4> kGermHintOffsets = {{{150, 300}, {100, 200}, {150, 150}, {0, 100}}};
inline constexpr std::array<Vec2, 4> kBoneGermHintOffsets = {{{20, 70}, {20, 120}, {90, 120}, {70, 230}}};
inline constexpr std::array<Vec2, 4> kLiquidHintOffsets = {{{-110, 50}, {0, 150}, {150, 250}, {50, 170}}};

inline constexpr std::array<Vec2, 2> kCutMarkPositions = {{{485, 214}, {476, 233}}};
inline constexpr std::array<Vec2, 2> kCutMarkZoomPositions = {{{463, 190}, {453, 216}}};
inline constexpr std::array<float, 2> kCutMarkZoomScales = {0.9f, 1.0f};
inline constexpr Vec2 kOrganPartPosition{477, 224};
/// Where the diseased part sits in the zoom, and where the new part goes.
inline constexpr Vec2 kOrganPartZoom{456, 195};
inline constexpr Vec2 kOrganPicture{495, 249};
inline constexpr Vec2 kForceps{329.3f, 242.23f};
inline constexpr Vec2 kForcepsZoom{129.3f, 242.23f};
inline constexpr Vec2 kDishAbove{820, 900};
inline constexpr Vec2 kDishShown{820, 692};
inline constexpr Vec2 kDishSpot{821, 680};
inline constexpr Vec2 kLensSpot{514, 277};

/// Praise voices, picked by two random bits.
inline constexpr std::array<const char*, 4> kPraiseVoices = {"excellent job!.mp3", "nice.mp3", "wow! Doing good.mp3",
                                                             "You did a good job.mp3"};

}  // namespace stomach
