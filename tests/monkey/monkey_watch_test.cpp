// The monkey's watch on small scenes of its own: reports counted as they come (the bounded log
// forgets early ones), a sound loop left playing by a scene that is gone, and a tool left held
// with every finger up.
#include <gtest/gtest.h>

#include "MonkeyWatch.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "io/FileUtils.h"
#include "runtime/Director.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testing/Driver.h"

namespace {

// Plays a loop as it enters; stops it as it exits when told to.
class LoopLayer : public engine::Layer {
public:
    static LoopLayer* create(bool stopsOnExit) {
        auto* layer = engine::createAutoreleased<LoopLayer>();
        // The flag is set before the layer is handed out, so it is already in place when the scene
        // later enters and exits the layer.
        layer->stopsOnExit_ = stopsOnExit;
        return layer;
    }
    void onEnter() override {
        Layer::onEnter();
        loop_ = engine::AudioEngine::getInstance()->playEffect("Germ kill.mp3", true);
    }
    void onExit() override {
        if (stopsOnExit_) engine::AudioEngine::getInstance()->stopEffect(loop_);
        Layer::onExit();
    }

private:
    bool stopsOnExit_ = false;
    unsigned loop_ = 0;
};

engine::Scene* sceneWith(engine::Node* layer) {
    auto* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

class MonkeyWatchTest : public ::testing::Test {
protected:
    // The watch lets go while the driver still exists, and the driver goes before the count, so
    // that only objects kept beyond the test can raise it above the baseline.
    void TearDown() override {
        watch.detach();
        driver.reset();
        EXPECT_EQ(engine::liveRefCount(), baseline_) << "the watch kept engine objects";
    }
    void boot(const std::function<void()>& launch) {
        // A test may boot more than once, so this also runs on a watch that was never attached.
        watch.detach();
        // Without this reset the new driver would be built while the old one still lived, since
        // the assignment below destroys the old one last.
        driver.reset();
        driver = std::make_unique<engine::Driver>();
        driver->boot(launch);
        watch.attach(*driver);
    }

    // A plain pointer that the watch reads through its callback; the test owns the node and must
    // null this before releasing it.
    engine::Node* held = nullptr;
    monkey::MonkeyWatch watch{[this](engine::Node*) { return held; }};
    std::unique_ptr<engine::Driver> driver;
    // Taken as the fixture is constructed, before any boot, and afresh for each test.
    std::int64_t baseline_ = engine::liveRefCount();
};

TEST_F(MonkeyWatchTest, ReportsAreCountedAsTheyComeThoughTheLogForgetsThem) {
    boot(nullptr);
    engine::assertReport(false, "the first report");
    engine::FileUtils::getInstance()->reportMissingAsset("early.png");
    // As many filler lines as the log holds, which pushes out both early reports.
    for (std::size_t i = 0; i < engine::Recording<engine::LogLine>::kDefaultCapacity; ++i) engine::log("filler %zu", i);
    engine::assertReport(false, "the second report");
    EXPECT_FALSE(engine::LogCapture::instance().contains("the first report")) << "the log kept it after all";
    // One report from before the filler and one from after it.
    EXPECT_EQ(watch.assertions(), 2);
    ASSERT_FALSE(watch.assertionTexts().empty());
    EXPECT_EQ(watch.assertionTexts().front(), "the first report");
    EXPECT_EQ(watch.missing(), 1);
    EXPECT_EQ(watch.missingNames(), std::vector<std::string>{"early.png"});
}

TEST_F(MonkeyWatchTest, ALoopPlayingOnAfterItsSceneIsGoneIsAFault) {
    for (bool stops : {true, false}) {
        boot([stops] { engine::Director::getInstance()->runWithScene(sceneWith(LoopLayer::create(stops))); });
        driver->advance(1);
        EXPECT_TRUE(watch.faults().empty()) << "the loop plays in its own scene";
        engine::Director::getInstance()->replaceScene(sceneWith(engine::Layer::create()));
        driver->frames(2);
        if (stops) {
            // The message is evaluated only on failure, when the list has a front element.
            EXPECT_TRUE(watch.faults().empty()) << watch.faults().front();
        } else {
            // An assert rather than an expect, because the lines below index the first fault.
            ASSERT_EQ(watch.faults().size(), 1u);
            EXPECT_NE(watch.faults()[0].find("the sound loop \"Germ kill.mp3\" (id 1) plays on after the scene that "
                                             "started it (LoopLayer) is gone"),
                      std::string::npos)
                << watch.faults()[0];
        }
    }
}

TEST_F(MonkeyWatchTest, AToolHeldWithEveryFingerUpForFiveSecondsIsAFault) {
    boot([] { engine::Director::getInstance()->runWithScene(sceneWith(engine::Layer::create())); });
    engine::RefPtr<engine::Node> tool(engine::Node::create());
    held = tool.get();
    driver->down(engine::Vec2(100, 100));
    // Longer than the 5 s limit, so only the finger that is down can explain the absence of a
    // fault.
    driver->advance(8);
    EXPECT_TRUE(watch.faults().empty()) << "a finger holds it";
    EXPECT_FALSE(watch.toolHeldWithFingersUp());
    driver->up(engine::Vec2(100, 100));
    EXPECT_TRUE(watch.toolHeldWithFingersUp());
    driver->advance(4.8);
    EXPECT_TRUE(watch.faults().empty()) << "not yet 5 s";
    // 4.8 + 0.3 = 5.1 s since the finger went up, just past the limit.
    driver->advance(0.3);
    ASSERT_EQ(watch.faults().size(), 1u);
    EXPECT_NE(watch.faults()[0].find("a tool (Node) is still held with every finger up for 5 s in Layer"),
              std::string::npos)
        << watch.faults()[0];
    // Twice the limit again, yet the same hold must not be reported anew.
    driver->advance(10);
    EXPECT_EQ(watch.faults().size(), 1u) << "once per tool";

    held = nullptr;  // put down in time: no fault
    driver->advance(1);
    held = tool.get();
    // 3 s stays under the limit, and the 6 s that follow pass with nothing held, so the count
    // remains 1.
    driver->advance(3);
    held = nullptr;
    driver->advance(6);
    EXPECT_EQ(watch.faults().size(), 1u);
    tool.reset();
}

}  // namespace
