// The reward layer: one pending burst per layer, and where each kind of burst goes.
#include <vector>

#include "scene/ParticleSystem.h"
#include "toolkit/ParticleSetup.h"
#include "toolkit_fixture.h"

using namespace engine;
using toolkit_test::ToolkitTest;

namespace {

// Asks one reward node for bursts and inspects the particle systems that turn up among its
// children. A request is followed by stepping the clock to just before and just after its due
// time, so both an early and a late burst would fail. The sound record is cleared once the scene
// is up, and the plays counted afterwards belong to the bursts.
class RewardBurst : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        layer = runLayerScene();
        reward = ParticleSetup::create();
        layer->addChild(reward, 100);
        audio()->clearEvents();
    }
    // Collects the particle systems among the reward's children afresh on each call. The pointers
    // are borrowed from the reward node, so they must not be used after its children are removed.
    std::vector<ParticleSystem*> bursts() const {
        std::vector<ParticleSystem*> found;
        for (const auto& child : reward->getChildren())
            if (auto* p = dynamic_cast<ParticleSystem*>(child.get())) found.push_back(p);
        return found;
    }
    Layer* layer = nullptr;
    ParticleSetup* reward = nullptr;
};

// Both cases pass the same point (300, 400). The tool burst appears there, but the phase burst
// ignores it and goes to (512, 768).
TEST_F(RewardBurst, EachKindHasItsSoundPictureZAndPlace) {
    struct Case {
        bool phase;
        const char* sound;
        const char* plist;
        int z;
        Vec2 at;
    } cases[] = {
        {false, "Tool Complete 1.mp3", "ToolCompleteParticle.plist", 10000, Vec2(300, 400)},
        {true, "FUll Partical.mp3", "PhaseCompleteParticle.plist", 9990, Vec2(512, 768)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plist);
        // The previous case's burst would otherwise still be a child and break the count of one.
        reward->removeAllChildren();
        audio()->clearEvents();
        // Taken before the request, so the checks at 0.45 s and 0.52 s are measured from the
        // request itself and lie on either side of the 0.5 s delay.
        const double asked = director()->getTotalTime();
        reward->ResetParticle(c.phase, Vec2(300, 400), 0.5f);
        runUntil(asked + 0.45);
        EXPECT_TRUE(bursts().empty());
        EXPECT_EQ(plays(c.sound), 0);
        runUntil(asked + 0.52);
        ASSERT_EQ(bursts().size(), 1u);
        ParticleSystem* burst = bursts()[0];
        EXPECT_EQ(plays(c.sound), 1);
        EXPECT_EQ(burst->getFileName(), c.plist);
        EXPECT_EQ(burst->getLocalZOrder(), c.z);
        EXPECT_EQ(burst->getPosition(), c.at);
        EXPECT_FLOAT_EQ(burst->getScaleX(), 1.0f);
        EXPECT_FLOAT_EQ(burst->getScaleY(), 1.0f);
    }
}

TEST_F(RewardBurst, BothDescriptionsAreInThePackAndBurstOnce) {
    for (const char* plist : {"ToolCompleteParticle.plist", "PhaseCompleteParticle.plist"}) {
        SCOPED_TRACE(plist);
        ParticleSystem* burst = ParticleSystem::create(plist);
        EXPECT_TRUE(burst->isActive());
        EXPECT_GT(burst->getTotalParticles(), 0);
        EXPECT_GT(burst->getDuration(), 0) << "a burst, not an endless emitter";
    }
    // Limited to .plist names, so a missing picture or sound does not fail this test.
    for (const auto& name : FileUtils::getInstance()->missingAssets())
        EXPECT_EQ(name.find(".plist"), std::string::npos) << name;
}

// The second call comes at 0.1 s and would be due at 1.1 s on its own. A burst already present at
// 1.02 s shows that the first due time of 1.0 s stands, while z 9990 and the sound come from the
// second call.
TEST_F(RewardBurst, ASecondRequestWhilePendingKeepsTheFirstTimeAndTheLastValues) {
    const double asked = director()->getTotalTime();
    reward->ResetParticle(false, Vec2(100, 100), 1.0f);
    runFor(0.1);
    reward->ResetParticle(true, Vec2(700, 200), 1.0f);
    runUntil(asked + 0.95);
    EXPECT_TRUE(bursts().empty());
    runUntil(asked + 1.02);
    ASSERT_EQ(bursts().size(), 1u);
    EXPECT_EQ(bursts()[0]->getLocalZOrder(), 9990) << "the kind of the second call";
    EXPECT_EQ(plays("FUll Partical.mp3"), 1);
    EXPECT_EQ(plays("Tool Complete 1.mp3"), 0);
    // Runs well past 1.1 s, where a second burst would show if the later request had been
    // scheduled too.
    runFor(1.5);
    EXPECT_EQ(bursts().size(), 1u) << "one burst in all";
}

TEST_F(RewardBurst, ADelayOfNoLengthBurstsAtTheNextTickAndBurstsAccumulate) {
    reward->ResetParticle(false, Vec2(10, 10), 0);
    frames(1);
    EXPECT_EQ(bursts().size(), 1u);
    // The first request has fired by now, so this one is not merged into it, and the earlier burst
    // remains a child beside the new one.
    reward->ResetParticle(false, Vec2(20, 20), 0);
    frames(1);
    EXPECT_EQ(bursts().size(), 2u);
}

}  // namespace
