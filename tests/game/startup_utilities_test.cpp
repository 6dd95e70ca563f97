// Physics bodies, settings counters and the small utilities.
#include "startup_fixture.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <numeric>

#include "scene/Layer.h"
#include "scene/ParticleSystem.h"
#include "scene/Sprite.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit/PhysicsBodies.h"
#include "toolkit/SettingsCounters.h"
#include "toolkit/Utilities.h"

using namespace engine;

namespace startup_test {
namespace {

// Launches the game before each test. The tests then call free helper functions directly and judge
// them by what they leave behind: bodies in a Box2D world, children on a layer, values in the
// store and lines in the captured log.
class UtilitiesTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
    }
};

TEST_F(UtilitiesTest, PhysicsBodiesUseThirtyTwoUnitsPerMetre) {
    b2World world(b2Vec2(0, -10));
    auto* layer = Layer::create();

    // The position is given in screen units and divided by 32 for Box2D: 320 / 32 = 10 m and 64 /
    // 32 = 2 m.
    b2Body* box = AddBox(&world, layer, "PopUp_Close.png", 320, 64);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetType(), b2_dynamicBody);
    EXPECT_TRUE(box->IsBullet());
    EXPECT_FLOAT_EQ(box->GetPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 2.0f);
    // Box2D keeps user data as a plain integer and does not own what it points to. The cast back
    // is right only because AddBox stores its sprite there; the layer's child list confirms that
    // it is the same object.
    auto* sprite = reinterpret_cast<Sprite*>(box->GetUserData().pointer);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    EXPECT_EQ(sprite, layer->getChildren().front().get());
    EXPECT_EQ(sprite->getLocalZOrder(), 10);
    b2Fixture* fixture = box->GetFixtureList();
    ASSERT_NE(fixture, nullptr);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.2f);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.0f);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 0.0f);
    // The box is the picture's unscaled size in metres (polygon skin included).
    b2AABB bounds = fixture->GetAABB(0);
    // Box2D's polygon skin adds about 0.01 m on each side, which the 0.05 m tolerance absorbs.
    EXPECT_NEAR(bounds.upperBound.x - bounds.lowerBound.x, sprite->getContentSize().width / 32, 0.05f);
    EXPECT_NEAR(bounds.upperBound.y - bounds.lowerBound.y, sprite->getContentSize().height / 32, 0.05f);

    b2Body* wall = AddWall(&world, 64, 32, 0, 0);
    EXPECT_EQ(wall->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(wall->GetFixtureList()->GetFriction(), 1.0f);
    EXPECT_FLOAT_EQ(wall->GetFixtureList()->GetRestitution(), 0.1f);
    EXPECT_FLOAT_EQ(wall->GetFixtureList()->GetDensity(), 1.0f);

    // The last argument, false, makes the body static. It gets no fixture, so it cannot collide,
    // and its user data is the layer itself, so code that reads user data as a sprite, as for
    // AddBox, must not be used on it.
    b2Body* shaped = AddBodyUsingShapes(&world, layer, "anything", 32, 32, false);
    EXPECT_EQ(shaped->GetFixtureList(), nullptr);
    EXPECT_EQ(shaped->GetType(), b2_staticBody);
    EXPECT_TRUE(shaped->IsBullet());
    EXPECT_EQ(reinterpret_cast<Node*>(shaped->GetUserData().pointer), layer);

    EXPECT_EQ(AddBox(nullptr, layer, "PopUp_Close.png", 0, 0), nullptr);
    EXPECT_EQ(AddWall(nullptr, 1, 1, 0, 0), nullptr);
}

TEST_F(UtilitiesTest, NonFiniteCoordinatesMakeNoBodyInsteadOfAbortingInBox2D) {
    b2World world(b2Vec2(0, -10));
    auto* layer = Layer::create();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each call puts the bad number in a different argument, with both NaN and infinity used, so a
    // check that covers only one coordinate would fail here.
    EXPECT_EQ(AddBox(&world, layer, "PopUp_Close.png", nan, 0), nullptr);
    EXPECT_EQ(AddBox(&world, layer, "PopUp_Close.png", 0, -inf), nullptr);
    // The numbers must be checked before the sprite is added, or a refused call would leave a
    // picture with no body to move it.
    EXPECT_EQ(layer->getChildrenCount(), 0u) << "no sprite without its body";
    EXPECT_EQ(AddWall(&world, nan, 1, 0, 0), nullptr);
    EXPECT_EQ(AddWall(&world, 1, 1, inf, 0), nullptr);
    EXPECT_EQ(AddBodyUsingShapes(&world, layer, "shape", 0, nan, true), nullptr);
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_TRUE(LogCapture::instance().contains("AddWall: a coordinate or extent is not a finite number"));
}

TEST_F(UtilitiesTest, CountersStartAtZeroAreFlushedAndDoNotOverflow) {
    // A key that was never written counts as zero, and there is no floor at zero, so the first
    // decrement gives -1.
    DecrementItem("Stars");
    EXPECT_EQ(GetValueForKey("Stars"), -1);
    IncrementItem("Coins");
    IncrementItem("Coins");
    // Both counters must survive the reload, so a change kept only in memory would be lost here.
    store()->reload();  // what a restart sees
    EXPECT_EQ(GetValueForKey("Coins"), 2);
    EXPECT_EQ(GetValueForKey("Stars"), -1);
    EXPECT_EQ(GetValueForKey("Never"), 0);

    // One more than INT_MAX would be signed overflow, which is undefined in C++, so the counter
    // stays at its limit. The decrement at INT_MIN mirrors this.
    store()->setIntegerForKey("Full", INT_MAX);
    IncrementItem("Full");
    EXPECT_EQ(GetValueForKey("Full"), INT_MAX);
    store()->setIntegerForKey("Empty", INT_MIN);
    DecrementItem("Empty");
    EXPECT_EQ(GetValueForKey("Empty"), INT_MIN);
}

TEST_F(UtilitiesTest, ThePermutationCoversEveryValueOnce) {
    LogCapture::instance().clear();
    int out[1] = {-1};
    // A count of one leaves 0 as the only possible value, so the random result and its log line
    // can be checked exactly.
    GenerateRandomUniqueNSValue(1, out);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(LogCapture::instance().lines().size(), 1u);
    EXPECT_TRUE(logged("NewAry[0]=0"));

    LogCapture::instance().clear();
    // A count of zero or below is accepted and logs nothing.
    GenerateRandomUniqueNSValue(0, out);
    GenerateRandomUniqueNSValue(-3, out);
    EXPECT_TRUE(LogCapture::instance().lines().empty());

    int values[10];
    GenerateRandomUniqueNSValue(10, values);
    // The order is random, so the values are sorted and compared with 0 to 9; a repeated or
    // missing value would break the match.
    std::vector<int> sorted(values, values + 10);
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(10);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(sorted, expected);
}

TEST_F(UtilitiesTest, FormattedTextIsOwnedAndBadFormatsComeBackAsTheyStand) {
    // A format with exactly one plain int conversion is filled in: "%03d.png" with 3 gives
    // "003.png", and "%%" becomes one percent sign. The others come back unchanged, because a
    // second conversion, a string, a long or a star width would make printf read an argument that
    // is missing or of the wrong type.
    const std::pair<const char*, const char*> cases[] = {
        {"Level %d", "Level 3"}, {"%03d.png", "003.png"}, {"100%% %i", "100% 3"}, {"%x", "3"},
        {"%s", "%s"},            {"%d %d", "%d %d"},      {"no number", "no number"}, {"%", "%"},
        {"%ld", "%ld"},          {"%*d", "%*d"},
    };
    for (const auto& [format, text] : cases) EXPECT_EQ(getFormatedString(format, 3), text) << format;
    // Each call owns its text: a second call does not change the first one's.
    const std::string first = getFormatedString("Tool_%d.png", 7);
    const std::string second = getFormatedString("Icon_%d.png", 8);
    EXPECT_EQ(first, "Tool_7.png");
    EXPECT_EQ(second, "Icon_8.png");
}

TEST_F(UtilitiesTest, ParticleHelpersAddWhatTheyAreAskedFor) {
    auto* layer = Layer::create();
    setParticle(layer, Vec2(100, 200), 0.5f, false);
    ASSERT_EQ(layer->getChildrenCount(), 1u);
    auto* reward = dynamic_cast<ParticleSetup*>(layer->getChildren().front().get());
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getLocalZOrder(), 1000);
    EXPECT_EQ(reward->burstPosition, Vec2(100, 200));

    // With both flags true the system comes back inactive and set to remove itself when it
    // finishes, so a caller should not hold the pointer beyond that.
    ParticleSystem* burst = AddParticle(layer, "ToolCompleteParticle.plist", Vec2(5, 6), true, true, 42);
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->getParent(), layer);
    EXPECT_EQ(burst->getLocalZOrder(), 42);
    EXPECT_EQ(burst->getPosition(), Vec2(5, 6));
    EXPECT_FALSE(burst->isActive());
    EXPECT_TRUE(burst->isAutoRemoveOnFinish());
}

}  // namespace
}  // namespace startup_test
