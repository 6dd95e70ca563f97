/*
 * Checks the test driver by letting it play a tiny game. launch() sets up a 2048 x 1536 view over
 * a 1024 x 768 design and runs a scene holding a TitleLayer. The driver turns gestures given in
 * design points into view touches and steps the frames they need; the layer converts each touch
 * back and stores it as text, so the texts prove the whole round trip. Scene changes, sounds, logs
 * and settings end up in the driver's trace. boot() has to come before gestures and tree queries,
 * since it builds the running scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "host/Host.h"
#include "host/InProcessHost.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "io/UserDefault.h"
#include "runtime/Director.h"
#include "runtime/EventDispatcher.h"
#include "runtime/EventListenerKeyboard.h"
#include "runtime/EventListenerTouchOneByOne.h"
#include "runtime/GLView.h"
#include "runtime/Touch.h"
#include "runtime_probe.h"
#include "scene/Layer.h"
#include "scene/Scene.h"
#include "testing/Driver.h"

namespace engine {
namespace {

// A scene of the template shape: a layer that stores each touch in its own space and leaves
// for the next scene on the back key.
class TitleLayer : public Layer {
public:
    static Scene* createScene() {
        Scene* scene = Scene::create();
        scene->addChild(createAutoreleased<TitleLayer>());
        return scene;
    }
    bool init() override {
        if (!Layer::init()) return false;
        auto* touch = EventListenerTouchOneByOne::create();
        touch->onTouchBegan = [this](Touch* t, Event*) {
            points.push_back("began " + at(t));
            return true;
        };
        touch->onTouchMoved = [this](Touch* t, Event*) { points.push_back("moved " + at(t)); };
        touch->onTouchEnded = [this](Touch* t, Event*) { points.push_back("ended " + at(t)); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);
        auto* keys = EventListenerKeyboard::create();
        keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
            if (code != EventKeyboard::KeyCode::KEY_BACK) return;
            Scene* next = Scene::create();
            next->addChild(Layer::create());
            // The transition is the running scene for 0.25 seconds, 15 frames, and then hands over
            // to `next`. The scene entry tests depend on that gap.
            Director::getInstance()->replaceScene(testsupport::SelfFinishingTransition::create(0.25f, next));
        };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }
    // Undoes the driver's conversion. Design (100, 200) is view (200, 1136) at two pixels a point
    // with y down; convertToGL gives 1136 / 2 = 568 from the top, so 768 - 568 = 200 again. One
    // decimal keeps float noise out of the comparison.
    std::string at(Touch* t) const {
        Vec2 p = convertToNodeSpace(Director::getInstance()->convertToGL(t->getLocationInView()));
        return formatString("%.1f,%.1f", p.x, p.y);
    }
    std::vector<std::string> points;
};

// What a launch does before its first scene.
void launch() {
    // The frame size must be set before the view is created, because the view takes the default at
    // that moment.
    GLView::setDefaultFrameSize(Size(2048, 1536));
    GLView* view = GLView::create("AndroidSampleProject");
    Director::getInstance()->setOpenGLView(view);
    view->setDesignResolutionSize(1024, 768, ResolutionPolicy::EXACT_FIT);
    Director::getInstance()->runWithScene(TitleLayer::createScene());
}

class DriverTest : public ::testing::Test {
protected:
    // Looked up anew at each call, as a boot builds a new layer. The result is null when the node
    // found is no TitleLayer, so call it while the title scene is up.
    TitleLayer* title() { return dynamic_cast<TitleLayer*>(driver.findByClass("TitleLayer")); }
    Driver driver;
};

TEST_F(DriverTest, BootsAFreshEngineOnAFreshDataFolder) {
    std::string folder = driver.dataDir();
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    Random::instance().next32();
    driver.boot(launch);
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), folder + "/");
    // Takes the first number after seed 1 as the reference. The next boot must leave the source in
    // that same state, which also requires that launch() draws no random number.
    Random::instance().seed(1);
    std::uint32_t first = Random::instance().next32();
    driver.boot(launch);
    EXPECT_EQ(Random::instance().next32(), first) << "boot seeds the random source";
    EXPECT_EQ(driver.sceneEntries(), (std::vector<std::string>{"TitleLayer"}));
    EXPECT_EQ(driver.runningSceneClass(), "TitleLayer");
    {
        Driver other;
        EXPECT_NE(other.dataDir(), folder);
        // Reuses the variable so that the folder's name outlives its driver and can be looked for
        // after the block.
        folder = other.dataDir();
    }
    EXPECT_FALSE(std::filesystem::exists(folder)) << "a temporary folder goes with its driver";
}

TEST_F(DriverTest, TouchesArriveInDesignPointsThroughTheView) {
    driver.boot(launch);
    driver.tap(Vec2(100, 200));
    EXPECT_EQ(title()->points, (std::vector<std::string>{"began 100.0,200.0", "ended 100.0,200.0"}));
    title()->points.clear();
    driver.drag(Vec2(0, 0), Vec2(300, 30), 0.05);  // three frames: three moves
    EXPECT_EQ(title()->points, (std::vector<std::string>{"began 0.0,0.0", "moved 100.0,10.0", "moved 200.0,20.0",
                                                         "moved 300.0,30.0", "ended 300.0,30.0"}));
    title()->points.clear();
    // Three strokes swing 20 points to either side of the centre, left first, and the finger lifts
    // where the last stroke ended, at 480, not back at 500.
    driver.rub(Vec2(500, 400), 20, 3);
    EXPECT_EQ(title()->points, (std::vector<std::string>{"began 500.0,400.0", "moved 480.0,400.0", "moved 520.0,400.0",
                                                         "moved 480.0,400.0", "ended 480.0,400.0"}));
}

TEST_F(DriverTest, GesturesTakeTheirFrames) {
    driver.boot(launch);
    auto frames = [] { return Director::getInstance()->getTotalFrames(); };
    driver.advance(0.5);
    EXPECT_EQ(frames(), 30u);
    // Part of a frame counts as a whole one: 0.51 * 60 = 30.6 takes 31 frames, so 30 becomes 61.
    driver.advance(0.51);
    EXPECT_EQ(frames(), 61u);
    driver.tap(Vec2(1, 1));
    EXPECT_EQ(frames(), 63u);
    driver.drag(Vec2(1, 1), Vec2(2, 2));  // down, 30 moves, up
    EXPECT_EQ(frames(), 95u);
    // Down and up cost one frame each: 1 + 60 + 1 = 62, and 95 + 62 = 157.
    driver.rub(Vec2(5, 5), 3, 10, 1.0);  // down, 10 moves over 60 frames, up
    EXPECT_EQ(frames(), 157u);
    driver.back();
    EXPECT_EQ(frames(), 158u);
    EXPECT_NEAR(driver.now(), 158.0 / 60, 1e-4);
}

TEST_F(DriverTest, SceneEntriesFollowTransitions) {
    driver.boot(launch);
    driver.back();
    // The entry is recorded when the transition starts and names the layer of the incoming scene,
    // while the running scene is still the transition.
    EXPECT_EQ(driver.sceneEntries(), (std::vector<std::string>{"TitleLayer", "Layer"}));
    EXPECT_EQ(driver.runningSceneClass(), "SelfFinishingTransition");
    driver.advance(0.25);
    EXPECT_EQ(driver.runningSceneClass(), "Layer");
    EXPECT_EQ(driver.sceneEntries().size(), 2u) << "the incoming scene is not recorded twice";
    ASSERT_EQ(driver.trace().size(), 2u);
    // The back key took one frame, and 1 / 60 rounds to 0.017.
    EXPECT_EQ(driver.trace()[1].text(), "0.017 scene Layer");
}

TEST_F(DriverTest, HostCallbacksRunAtTheStartOfTheNextFrame) {
    driver.boot(launch);
    std::vector<std::string> order;
    title()->scheduleOnce([&](float) { order.push_back("timer"); }, 0, "t");
    // No advance() follows, so host() itself must run the frame that makes the callback. The
    // timer, registered first with no delay, still comes second.
    driver.host([&] { order.push_back("native"); });
    EXPECT_EQ(order, (std::vector<std::string>{"native", "timer"}));
}

TEST_F(DriverTest, RecordsWhatTheGameDoesInTraceFormat) {
    DriverOptions options;
    options.traceLog = true;
    Driver logged(options);
    std::vector<std::string> printed;
    // Set before the boot, or the first line, the entry of the title scene at 0.000, would be
    // missed.
    logged.setTraceListener([&](const TraceLine& line) { printed.push_back(line.text()); });
    logged.boot([] {
        launch();
        UserDefault::getInstance()->setFloatForKey("Scale_Ratio", 1.0f);
        UserDefault::getInstance()->flush();
    });
    logged.advance(1.0);
    AudioEngine::getInstance()->playEffect("", false);  // sounds nothing, records nothing
    AudioEngine::getInstance()->playBackgroundMusic("main music.mp3", true);
    unsigned id = AudioEngine::getInstance()->playEffect("tap sound.mp3", false);
    AudioEngine::getInstance()->stopEffect(id);
    AudioEngine::getInstance()->setEffectsVolume(0);
    log("Vec2(POSX*%.0f,POSY*%.0f)", 10.0, 20.0);
    androidLog(LogPriority::Debug, "main", "library init");
    Host::get().messageBox("AdColony ad Available", "AdColony ad Available");
    Host::get().callStatic("com/host/HostActivity", "call_multilang", "(Ljava/lang/String;)V", {std::string("13")});
    FileUtils::getInstance()->reportMissingAsset("nothing here.png");

    EXPECT_EQ(printed.front(), "0.000 scene TitleLayer");
    auto has = [&](const std::string& text) {
        return std::find(printed.begin(), printed.end(), text) != printed.end();
    };
    EXPECT_TRUE(has("0.000 setting Scale_Ratio=1")) << ::testing::PrintToString(printed);
    EXPECT_TRUE(has("0.000 flush"));
    EXPECT_TRUE(has("1.000 music play \"main music.mp3\" loop"));
    EXPECT_TRUE(has("1.000 sound play \"tap sound.mp3\" id=1")) << ::testing::PrintToString(printed);
    EXPECT_TRUE(has("1.000 sound stop id=1"));
    EXPECT_TRUE(has("1.000 sound volume 0"));
    EXPECT_TRUE(has("1.000 log Vec2(POSX*10,POSY*20)"));
    EXPECT_TRUE(has("1.000 log main: library init"));
    EXPECT_TRUE(has("1.000 box \"AdColony ad Available\" \"AdColony ad Available\""));
    EXPECT_TRUE(has("1.000 missing \"nothing here.png\""));
    // Only the static call counts as a host line; the message box has a kind of its own, "box".
    EXPECT_EQ(logged.traceOf("host").size(), 1u);
    ASSERT_FALSE(logged.missingAssets().empty());
    EXPECT_EQ(logged.missingAssets().back(), "nothing here.png");
    EXPECT_EQ(logged.traceOf("missing").size(), logged.missingAssets().size());
}

TEST_F(DriverTest, QueriesOverTheRunningTree) {
    driver.boot(launch);
    Node* marker = Node::create();
    title()->addChild(marker, 3, 77);
    EXPECT_EQ(driver.findByTag(77), marker);
    EXPECT_EQ(driver.findByTag(78), nullptr);
    // The class name must match exactly: the scene and the layer are nodes too, yet the marker is
    // the one hit.
    EXPECT_EQ(driver.findAllByClass("Node").size(), 1u);
    EXPECT_EQ(driver.findByClass("Scene"), driver.runningScene());
    std::string dump = driver.dumpTree();
    EXPECT_NE(dump.find("Scene tag=-1 z=0"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n  TitleLayer tag=-1"), std::string::npos) << dump;
    EXPECT_NE(dump.find("\n    Node tag=77 z=3 pos=(0,0) scale=(1,1) opacity=255 visible=true"), std::string::npos)
        << dump;

    // The running scene saved as a window-sized RGB picture.
    const std::string shot = driver.dataDir() + "/shot.png";
    // The picture has the design size of 1024 x 768, not the 2048 x 1536 of the view's frame.
    ASSERT_TRUE(driver.snapshot(shot));
    int width = 0, height = 0;
    EXPECT_TRUE(Image::pngFileSize(shot, &width, &height));
    EXPECT_EQ(width, 1024);
    EXPECT_EQ(height, 768);
    EXPECT_FALSE(driver.snapshot(driver.dataDir() + "/no such folder/shot.png"));
}

}  // namespace
}  // namespace engine
