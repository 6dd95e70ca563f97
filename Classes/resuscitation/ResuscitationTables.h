#pragma once
// The resuscitation's data: where the nodes of both phases sit and where the hints point. All
// positions are design units (x times POSX, y times POSY where they are used); a name ending in
// "Margin" is a point whose x takes the edge-button margin (I5_Width) after scaling, and offsets
// added to a touch point are unscaled. Arrays indexed by a tool or a row keep slot 0 empty, as
// the scenes' do.
#include "base/Geometry.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"

namespace resus {

using engine::Vec2;

// ---------------------------------------------------------------------------------------------
// Phase 1, the main view

/// Main-view tools: the panel icons 1 to 3.
enum MainTool : int { Blower = 1, Mask = 2, CloseUpButton = 3 };
/// Close-up tools: its panel 1 and 2.
enum CloseUpTool : int { Paddles = 1, GelTube = 2 };

/// Tag of a used-up icon, an armed tap area, a spread gel or placed paddles.
inline constexpr int DoneTag = 10;
/// Tag of a disarmed tap area, or of paddles just after a shock (they take no shock then).
inline constexpr int DisarmedTag = 9;

/// `faceTarget` opacity: the main step reached.
inline constexpr int kBedRaised = 255;
inline constexpr int kBedLowered = 254;
inline constexpr int kBlowerOnFace = 253;
inline constexpr int kMaskOnFace = 252;
/// Panel icon opacity of a tool that cannot be picked up.
inline constexpr int kIconUnusable = 254;

/// Taps in each tap stage, and shocks in the close-up.
inline constexpr int kTapsPerStage = 4;

inline constexpr Vec2 kHomeButtonMargin{950, 600};

/// A "Margin" point in window units: x takes − 2 margins after scaling.
inline Vec2 margined(const Vec2& design) { return Vec2(design.x * POSX() - 2 * I5_Width, design.y * POSY()); }
/// Where the home button of both phases stands: by the right edge, one margin further right.
inline Vec2 homeButtonPlace() {
    return Vec2(kHomeButtonMargin.x * POSX() + I5_Width, kHomeButtonMargin.y * POSY());
}
inline constexpr Vec2 kBed{500, -50};
inline constexpr Vec2 kWhiteFlash{247, 328};
inline constexpr Vec2 kPanelIcons[4] = {{}, {606, 391}, {655, 589}, {798, 367}};
inline constexpr Vec2 kDragToolAnchors[3] = {{}, {0.3f, 1.0f}, {0.5f, 0.9f}};
inline constexpr Vec2 kMonitorPlus35{170, 690};  ///< x takes + 35 after scaling, as the labels'
inline constexpr Vec2 kMonitorLabel1Plus35{130, 655};
inline constexpr Vec2 kMonitorLabel2Plus35{210, 655};
inline constexpr float kMonitorShift = 35;
inline constexpr Vec2 kProbeParked{2000, 534};
inline constexpr Vec2 kHintPictureStart{2000, 500};
inline constexpr Vec2 kHintPictureShown{930, 500};
inline constexpr Vec2 kHintPictureAway{2000, 100};
inline constexpr Vec2 kBedSwitch{599, 60};
inline constexpr Vec2 kFace{180, 302};
inline constexpr Vec2 kPatientTapArea{293, 283};
inline constexpr Vec2 kNurseTapImage{348, 485};
inline constexpr Vec2 kChecklistThumbMargin{100, 200};       ///< x takes − 2 margins
inline constexpr Vec2 kChecklistThumbZoomMargin{200, 200};   ///< where it moves when the close-up opens

/// Probe offsets from the finger (unscaled): where each main tool works.
inline constexpr Vec2 kBlowerProbe{-100, 0};
inline constexpr Vec2 kMaskProbe{-70, 50};

/// Hints of the main view.
inline constexpr Vec2 kBedSwitchArrow{598, 110};
inline constexpr Vec2 kBlowerArrow{572, 504};
inline constexpr Vec2 kMaskArrow{671, 670};
inline constexpr Vec2 kCloseUpArrow{761, 505};
inline constexpr Vec2 kFaceArrow{260, 302};
inline constexpr Vec2 kStageOneHand{308, 284};
inline constexpr Vec2 kNurseHand{336, 441};

/// Rewards of the main tools.
inline constexpr Vec2 kToolBursts[3] = {{}, {330, 285}, {669, 293}};

/// Checklist popup: rows 1 to 5 (1 blower, 2 mask, 3 close-up opened, 4 fourth shock, 5 gel).
inline constexpr Vec2 kChecklistCentre{512, 384};
inline constexpr Vec2 kChecklistClose{774, 674};
inline constexpr Vec2 kListRows[6] = {{}, {382, 536}, {364, 352}, {377, 154}, {586, 419}, {590, 246}};
inline constexpr Vec2 kListBoxes[6] = {{}, {493, 531}, {493, 367}, {493, 174}, {688, 422}, {688, 254}};
inline constexpr int kRowBlower = 1, kRowMask = 2, kRowCloseUp = 3, kRowShocks = 4, kRowGel = 5;

// ---------------------------------------------------------------------------------------------
// Phase 1, the chest close-up (zoomLayer's space, which is the scene layer's while it is open)

inline constexpr Vec2 kCloseUpCharacter{785, -600};
inline constexpr Vec2 kZoomPanelToolsMargin[3] = {{}, {31, 442}, {110, 203}};  ///< x takes − 2 margins
inline constexpr Vec2 kZoomDragAnchor{0.5f, 0.7f};
inline constexpr Vec2 kGelMarksMargin[3] = {{}, {52, 561}, {159, 561}};  ///< x takes − 2 margins
inline constexpr Vec2 kPaddleTarget{654, 293};
inline constexpr Vec2 kZoomHintPicture{610, 115};
/// The paddles rest on the chest here (y takes − 400 after scaling, as while they are dragged).
inline constexpr Vec2 kPaddlesOnChest{653, 91};

/// Offsets from the finger (unscaled): the paddles hang 400 below it and test 200 above it; the
/// tube tests 130 below it.
inline constexpr Vec2 kPaddlesHeld{0, -400};
inline constexpr Vec2 kPaddlesProbe{0, 200};
inline constexpr Vec2 kTubeProbe{0, -130};

/// Hints of the close-up (x of the margin kind takes − 2 margins).
inline constexpr Vec2 kShowIndicationArrowMargin{100, 370};
inline constexpr Vec2 kTubeDropArrowMargin{100, 679};
inline constexpr Vec2 kPaddlesArrowMargin{125, 679};
inline constexpr Vec2 kShockHand{644, 235};
inline constexpr Vec2 kPaddlesBurst{636, 303};
inline constexpr Vec2 kGelBurst{99, 552};

/// The well-done popup.
inline constexpr float kWellDoneHiddenY = 2000;
inline constexpr Vec2 kPopupCharacter{560, 215};
inline constexpr Vec2 kNextButton{493.03f, 249.22f};

// ---------------------------------------------------------------------------------------------
// Phase 2

/// Items dragged in phase 2 (`currentTool`).
enum Item : int { Capsule = 1, Jug = 2, Glass = 3 };

/// Checklist tags of phase 2.
inline constexpr int CheckListClosedTag = 1001;
inline constexpr int CheckListOpenTag = 1005;

inline constexpr Vec2 kMonitor2{189, 668};
inline constexpr Vec2 kMonitor2Label1{125, 623};
inline constexpr Vec2 kMonitor2Label2{255, 624};
inline constexpr Vec2 kDripStand{378, 455};
inline constexpr Vec2 kDripBottle{425, 406};
inline constexpr Vec2 kDripBar{423, 500};
inline constexpr Vec2 kOxygenMask{324, 223};
inline constexpr Vec2 kRemovedMask{655, 589};
inline constexpr Vec2 kCapsuleShadow{531, 454};
inline constexpr Vec2 kCapsuleBox{522, 473};
inline constexpr Vec2 kCapsule{553, 439};
inline constexpr Vec2 kGlass{641, 465};
inline constexpr Vec2 kPourStream{639, 500};
inline constexpr Vec2 kJug{763, 488};
inline constexpr Vec2 kHintPicture2Margin{93, 678};      ///< x takes − 2 margins
inline constexpr Vec2 kChecklistThumb2Margin{70, 82};    ///< x takes − 2 margins
/// Children of the glass and the jug, in their parent's own unscaled units.
inline constexpr Vec2 kGlassInside{26, 31};
inline constexpr Vec2 kJugShadow{58, 24};
inline constexpr Vec2 kChecklist2Close{782, 705};
inline constexpr Vec2 kChecklist2Ticks[6] = {{}, {475, 541}, {474, 369}, {476, 215}, {665, 544}, {668, 368}};

/// Where the dragged items are held (y offset scaled) and what delivers them.
inline constexpr float kHeldAboveFinger = 30;
inline constexpr engine::Rect kMouthTarget{268, 414, 10, 10};
inline constexpr engine::Rect kDrinkTarget{433, 284, 100, 100};
/// The jug pours from here, tilted.
inline constexpr Vec2 kJugPouring{707, 530};
inline constexpr float kJugTilt = -45;

/// Arrows of phase 2: position, rotation, direction.
struct Arrow {
    Vec2 position;
    float rotation;
    int direction;
};
inline constexpr Arrow kAtMask{{315, 432}, 90, 2};
inline constexpr Arrow kAtDrip{{346, 490}, -90, 3};
inline constexpr Arrow kAtCapsules{{520, 554}, 0, 0};
inline constexpr Arrow kAtMouth{{315, 432}, 90, 2};
inline constexpr Arrow kAtJug{{763, 581}, 0, 0};
inline constexpr Arrow kAtJugBack{{761, 572}, 0, 0};
inline constexpr Arrow kAtGlass{{641, 534}, 0, 0};
inline constexpr Arrow kAtDrinkTarget{{434, 297}, 0, 0};

}  // namespace resus
