// The stomach surgery played to its end with a child's stray touches between the steps: taps and
// drags on tools, the checklist and anywhere, a second finger, a finger lifted at once, drags to
// the screen's side edges. Seeded, so a failing seed replays; the home button and the back key
// are left out, as they end the level.
#include "stomach_fixture.h"

#include <random>
#include <tuple>
#include <vector>

using namespace engine;
using namespace stomach;

namespace stomach_test {
namespace {

class StomachNoise : public StomachTest, public ::testing::WithParamInterface<unsigned> {
protected:
    void SetUp() override {
        StomachTest::SetUp();
        rng.seed(GetParam());
    }

    /// A point of the running layer that the screen shows, away from the home button.
    Vec2 anywhere(const Node* home) {
        std::uniform_real_distribution<float> x(0, 1024), y(0, 768);
        const Rect box = home->getBoundingBox();
        const Rect keepOff(box.origin.x - 40, box.origin.y - 40, box.size.width + 80, box.size.height + 80);
        for (;;) {
            const Vec2 p = running()->convertToNodeSpace(Vec2(x(rng), y(rng)));
            if (!keepOff.containsPoint(p)) return p;
        }
    }
    /// The centre of one of `nodes` that the screen shows, else anywhere.
    Vec2 onePicture(const std::vector<const Node*>& nodes, const Node* home) {
        std::vector<Vec2> shown;
        for (const Node* node : nodes) {
            const Vec2 screen = onScreen(centre(node));
            if (screen.x >= 0 && screen.x <= 1024 && screen.y >= 0 && screen.y <= 768) shown.push_back(centre(node));
        }
        return shown.empty() ? anywhere(home) : shown[rng() % shown.size()];
    }
    /// `count` stray gestures, then the checklist closed if they left it open and the locks let pass.
    void strayTouches(int count, const std::vector<const Node*>& pictures, const Node* home, Node* popup) {
        for (int i = 0; i < count; ++i) {
            const Vec2 a = rng() % 2 ? onePicture(pictures, home) : anywhere(home);
            const Vec2 b = anywhere(home);
            switch (rng() % 6) {
                case 0: tapAt(a); break;
                case 1:
                    dragTo(a, b);
                    lift(b);
                    break;
                case 2:
                    press(a);
                    driver().advance(0.3);
                    moveTo(b);
                    driver().advance(0.3);
                    lift(b);
                    break;
                case 3:  // a second finger comes and goes while the first drags
                    press(a);
                    moveTo(b);
                    driver().down(onScreen(onePicture(pictures, home)), 1);
                    driver().move(onScreen(b), 1);
                    driver().up(onScreen(b), 1);
                    lift(b);
                    break;
                case 4: {
                    const Vec2 side = running()->convertToNodeSpace(Vec2(rng() % 2 ? 0 : 1024, b.y));
                    dragTo(a, side);
                    lift(side);
                    break;
                }
                default: driver().advance(std::uniform_real_distribution<double>(0, 1.5)(rng)); break;
            }
            driver().frames(1 + static_cast<int>(rng() % 5));
        }
        driver().advance(1.2);
        if (popup->getScale() != 0) {
            driver().back();
            driver().advance(0.6);
        }
        driver().advance(3.5);
    }
    void checkupNoise(int count = 12) {
        std::vector<const Node*> pictures(scene->viewOneTools.begin(), scene->viewOneTools.end());
        pictures.insert(pictures.end(), scene->viewTwoTools.begin(), scene->viewTwoTools.end());
        pictures.insert(pictures.end(), scene->xrayParts.begin(), scene->xrayParts.end());
        pictures.push_back(scene->checklistButton);
        pictures.push_back(scene->bpParts[3]);
        for (auto& p : pictures)
            if (!p) p = scene->checklistButton;
        strayTouches(count, pictures, scene->homeButton, scene->popupLayer);
    }
    void phaseNoise(int count = 10) {
        std::vector<const Node*> pictures(phase->toolIcons.begin(), phase->toolIcons.end());
        pictures.push_back(phase->checklistButton);
        pictures.push_back(phase->organPart);
        strayTouches(count, pictures, phase->homeButton, phase->popupLayer);
    }
    Vec2 tool(int k) const { return centre(phase->toolIcons[k]); }

    std::mt19937 rng;
};

TEST_P(StomachNoise, TheCheckupAndTheOperationStillFinish) {
    openCheckup();
    checkupNoise();
    stethoscope();
    checkupNoise();
    cuffOn();
    for (int i = 0; i < 5; ++i) {
        checkupNoise(2);
        tapBulb();
    }
    checkupNoise();
    thermometerAndCotton();
    checkupNoise();
    syringeOn();
    checkupNoise();
    syringeTaps();
    checkupNoise();
    tapOnSwitch();
    scanZones();
    checkupNoise();
    tapOffSwitch();
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(scene->stepFlags[k]) << "check-up step " << k;
    driver().advance(2.6);
    tapNext();
    driver().advance(1.6);
    ASSERT_TRUE(scene->stepFlags[102]);

    checkupNoise();
    tapMask();
    driver().advance(3.1);
    tapMask();
    driver().advance(3.1);
    checkupNoise();
    tapAt(Vec2(-55, 172));  // the scalpel
    driver().advance(1.2);
    checkupNoise();
    sprayAllGerms();
    checkupNoise();
    suckAllBlood();
    checkupNoise();
    fillLiquid();
    checkupNoise();
    pickPump();
    for (int d = 0; d < kLiquidSpots; ++d) moveTo(pumpFingerOn(d));
    driver().advance(0.6);
    moveTo(Vec2(600, 300));
    lift();
    for (int k = 50; k < 56; ++k) EXPECT_TRUE(scene->stepFlags[k]) << "operation step " << k;
    driver().advance(2.6);
    tapNext();
    driver().advance(0.5);
    EXPECT_EQ(driver().runningSceneClass(), "Third_part_stomach_surgery");
}

TEST_P(StomachNoise, TheThirdPhaseStillReachesTheOverlay) {
    openThirdPhase();
    phaseNoise();
    // The scissor is taken wherever the stray touches left it; a cut lost to a lock is made again.
    for (const Vec2& cut : {Vec2(513, 90), Vec2(503, 116), Vec2(503, 116)}) {
        if (phase->cutsDone != 0) break;
        dragTo(tool(0), cut);
        lift();
        driver().advance(1.2);
        phaseNoise(3);
    }
    ASSERT_EQ(phase->cutsDone, 1);
    phaseNoise();
    if (phase->oldPartState != 100) {
        dragTo(centre(phase->organPart), kDishSpot - Vec2(0, 30));
        driver().advance(2.1);
    }
    ASSERT_EQ(phase->oldPartState, 100);
    phaseNoise();
    if (phase->newPartState != 100) {
        dragTo(centre(phase->organPart), Vec2(463, 160));
        driver().advance(2.1);
    }
    driver().advance(1.0);
    ASSERT_EQ(phase->toolState[0], 2);

    // Stitches, each left undone by the noise taken again.
    for (int round = 0; round < 3 && phase->toolState[1] != 2; ++round) {
        for (int n = 0; n < 4; ++n) {
            for (auto* row : {&phase->stitchesUp, &phase->stitchesDown}) {
                if ((*row)[n]->getOpacity() == 200) continue;
                const Vec2 at = row == &phase->stitchesUp ? kStitchUpPositions[n] - Vec2(60, 30)
                                                          : kStitchDownPositions[n] + Vec2(10, 10) - Vec2(60, 30);
                phaseNoise(2);
                dragTo(tool(1), at);
                lift(at);
                driver().advance(0.8);
            }
        }
        driver().advance(1.5);
    }
    ASSERT_EQ(phase->toolState[1], 2);

    phaseNoise();
    if (phase->toolState[2] != 2) {
        dragTo(tool(2), kLensSpot - Vec2(0, 30));
        lift();
        driver().advance(1.4);
    }
    ASSERT_EQ(phase->toolState[2], 2);
    // The spray over the germs, the blower over the bone germs, the finger that far from the nozzle.
    for (const auto& [k, targets, offset] : {std::tuple{3, kMagnifierGerms, Vec2(70, -100)},
                                             std::tuple{4, kMagnifierBoneGerms, Vec2(140, -30)}}) {
        phaseNoise();
        if (phase->toolState[k] != 2) {
            press(tool(k));
            for (const Vec2& target : targets) moveTo(target - Vec2(100, 0) + offset);
            lift();
            driver().advance(1.1);
        }
        ASSERT_EQ(phase->toolState[k], 2) << "tool " << k;
    }
    phaseNoise();
    if (phase->toolState[5] == 0) {
        press(tool(5));
        for (const Vec2& liquid : kMagnifierLiquid) {
            const Vec2 over = liquid - Vec2(0, 30);
            moveTo(over);
            driver().rub(onScreen(over), 3, 17, -1, 0, false);
        }
        lift();
    }
    driver().advance(2.6);
    EXPECT_NE(phase->completeScreen, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Seeds, StomachNoise, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
}  // namespace stomach_test
