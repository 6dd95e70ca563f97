#pragma once
// Data beside the eye scenes: the patient's idle chains, and the positions the scenes place
// their nodes at (design units).
#include "base/Color.h"
#include "base/Geometry.h"
#include "eye/EyeScene.h"

namespace eye_tables {

/// The standing girl of the first scene.
inline const IdleChain kStandingIdle[3] = {
    {{{"Standing_Idle_Random", false}, {"Standing_Idle", false}, {"Standing_Idle_EB", false}}},
    {{{"Standing_Happy_EB", false}, {"Standing_Idle", false}, {"Standing_Idle_EB", false}}},
    {{{"Standing_Idle", false}, {"Standing_Idle_EB", false}, {"Standing_Idle", false}}},
};
/// The end scene: as the first scene, with a longer third chain.
inline const IdleChain kEndIdle[3] = {
    {{{"Standing_Idle_Random", false}, {"Standing_Idle", false}, {"Standing_Idle_EB", false}}},
    {{{"Standing_Happy_EB", false}, {"Standing_Idle", false}, {"Standing_Idle_EB", false}}},
    {{{"Standing_Idle", false}, {"Standing_Idle_EB", false}, {"Standing_Idle", false}, {"Standing_Idle_EB", false}}},
};
/// The seated girl of the two typing tests.
inline const IdleChain kSeatedIdle[3] = {
    {{{"Random", false}, {"Idle", false}, {"Idle_EB", true}}},
    {{{"Idle", false}, {"Idle_EB", false}, {"Idle", false}, {"Idle_EB", true}}},
    {{{"Idle", false}, {"Idle_EB", false}, {"Idle", false}, {"Idle_EB", true}}},
};
/// The frame choice, one chain with a sound.
inline const IdleChain kFrameIdle[3] = {
    {{{"Random", false}, {"Idle", false}, {"Idle_EB", true}}},
    {{{"Random2", false}, {"Idle", false}, {"Idle_EB", true}}, "Eye_surgery_random 2.mp3"},
    {{{"Idle", false}, {"Idle_EB", false}, {"Idle", false}, {"Idle_EB", true}}},
};

// Short-sight test: the answer row (index 0 unused).
inline const engine::Vec2 kVisionSlots[6] = {{0, 0}, {735, 265}, {835, 265}, {935, 265}, {792, 200}, {890, 200}};

// Colour-blindness test: by plate (index 0 unused).
struct Plate {
    engine::Color3B colour;
    const char* overlay;
    engine::Vec2 slot;
};
inline const Plate kPlates[11] = {
    {{0, 0, 0}, "", {0, 0}},
    {{255, 127, 0}, "EYE_blind_blind_test_1_8.png", {671, 280}},
    {{255, 255, 255}, "EYE_blind_blind_test_1_1.png", {770, 280}},
    {{255, 255, 0}, "EYE_blind_blind_test_1_2.png", {863, 280}},
    {{0, 0, 255}, "EYE_blind_blind_test_1_3.png", {960, 280}},
    {{0, 255, 0}, "EYE_blind_blind_test_1_4.png", {671, 207}},
    {{255, 0, 0}, "EYE_blind_blind_test_1_5.png", {770, 207}},
    {{255, 0, 255}, "EYE_blind_blind_test_1_6.png", {863, 207}},
    {{0, 0, 0}, "EYE_blind_blind_test_1_7.png", {960, 207}},
    {{255, 127, 0}, "EYE_blind_blind_test_1_1.png", {770, 137}},
    {{166, 166, 166}, "EYE_blind_blind_test_1_2.png", {863, 137}},
};

// Trial-lens test: the lenses' x on the panel (index 0 unused), all at kLensY.
inline const float kLensX[9] = {0, 121, 238, 353, 468, 582, 698, 812, 928};
constexpr float kLensY = 709;

// Laser treatment: the pieces on the eyeballs (index 0 unused), offsets in skeleton units.
struct LaserPiece {
    const char* bone;
    float x, y;
};
inline const LaserPiece kLaserPieces[11] = {
    {"", 0, 0},
    {"L_eyeball", -35, 0},  {"L_eyeball", -12, 20}, {"L_eyeball", -12, -25}, {"L_eyeball", 16, -17},
    {"L_eyeball", 20, 10},  {"R_eyeball", -20, 0},  {"R_eyeball", 0, 25},    {"R_eyeball", 0, -22},
    {"R_eyeball", 29, -14}, {"R_eyeball", 26, 10},
};

// Frame choice: the six frames (index 0 unused).
inline const engine::Vec2 kFrameChoices[7] = {{0, 0},     {657, 222}, {649, 378}, {840, 521},
                                              {840, 374}, {843, 223}, {656, 508}};

}  // namespace eye_tables
