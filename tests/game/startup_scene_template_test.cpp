// The scene template: factories, the set-up opening, listeners, switches, lock-outs and guards.
#include "startup_fixture.h"

#include <cstring>
#include <new>

#include "runtime/EventDispatcher.h"
#include "scene/Menu.h"
#include "scene/MenuItem.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "toolkit/HelloWorld.h"
#include "toolkit/LanguageSelection.h"
#include "toolkit/SceneTemplate.h"
#include "toolkit/SplashScreen.h"

using namespace engine;

namespace {

// A scene of the usual shape: own touch listener, own back key, a guard on the completion overlay.
class ProbeScene : public SceneTemplate<ProbeScene> {
public:
    int began{};
    int moved{};
    int ended{};
    int backKeys{};
    // Members the constructor and init() leave alone.
    int counter{};
    bool flag{};
    float ratio{};
    Sprite* tool{};
    std::string name{};

    bool init() override {
        if (!initScene("Moonclinic : ProbeScene")) return false;
        addKeyListener();
        addTouchListener();
        return true;
    }
    bool onTouchesBegan(Touch* touch, Event*) override {
        storeTouch(touch);
        if (hasOverlay(CompleteScreenTag)) return true;
        ++began;
        return true;
    }
    void onTouchesMoved(Touch* touch, Event*) override {
        storeTouch(touch);
        ++moved;
    }
    void onTouchesEnded(Touch* touch, Event*) override {
        storeTouch(touch);
        ++ended;
        logTouchPoint();
    }
    void onKeyReleased(EventKeyboard::KeyCode code, Event*) override {
        if (code == EventKeyboard::KeyCode::KEY_BACK) ++backKeys;
    }
};

// The other back-key form: the listener is made late and not kept.
class LateKeyScene : public SceneTemplate<LateKeyScene> {
public:
    int backKeys{};
    bool init() override {
        if (!initScene("Moonclinic : LateKeyScene")) return false;
        addLateKeyBack();
        return true;
    }
    void onKeyReleased(EventKeyboard::KeyCode code, Event*) override {
        if (code == EventKeyboard::KeyCode::KEY_BACK) ++backKeys;
    }
};

}  // namespace

namespace startup_test {
namespace {

class SceneTemplateTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
        host()->clearCalls();
    }
    /// Replaces the running scene with a new scene of class T and lets it enter.
    template <class T = ProbeScene>
    T* openProbe() {
        Scene* scene = T::createScene();
        director()->replaceScene(scene);
        driver().frames(1);
        return static_cast<T*>(scene->getChildren().front().get());
    }
    static bool listenerOn(const RefPtr<EventListenerTouchOneByOne>& l) { return l && l->isEnabled(); }
};

TEST_F(SceneTemplateTest, CreateSceneHoldsOneInstanceAndOpensWithAnalyticsAndPromotion) {
    Scene* scene = ProbeScene::createScene();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<ProbeScene*>(scene->getChildren().front().get()), nullptr);
    std::vector<std::string> methods;
    for (const auto& call : host()->calls())
        if (call.kind == HostCall::Kind::CallStatic) methods.push_back(call.method);
    EXPECT_EQ(methods, (std::vector<std::string>{"sendScreen", "mainScreenFalse", "hideMore"}));
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{"Moonclinic : ProbeScene"});
}

TEST_F(SceneTemplateTest, MembersNobodySetsReadZeroWhateverTheMemoryHeld) {
    // Build on memory full of garbage by default-initialisation (no zero-fill, unlike T()): a
    // member without an initialiser of its own shows the garbage.
    auto check = [](auto* tag, auto&& verify) {
        using T = std::remove_pointer_t<decltype(tag)>;
        alignas(T) unsigned char buffer[sizeof(T)];
        std::memset(buffer, 0xAB, sizeof buffer);
        T* object = new (buffer) T;
        verify(*object);
        object->~T();
    };
    check(static_cast<ProbeScene*>(nullptr), [](ProbeScene& s) {
        EXPECT_EQ(s.counter, 0);
        EXPECT_FALSE(s.flag);
        EXPECT_EQ(s.ratio, 0.0f);
        EXPECT_EQ(s.tool, nullptr);
        EXPECT_TRUE(s.name.empty());
        EXPECT_EQ(s.touchPoint, Vec2(0, 0));
        EXPECT_FALSE(s.touchListener);
        EXPECT_FALSE(s.keyListener);
    });
    check(static_cast<LanguageSelection*>(nullptr), [](LanguageSelection& s) {
        EXPECT_EQ(s.winSize.width, 0.0f);
        EXPECT_EQ(s.backgroundItem, nullptr);
        EXPECT_EQ(s.languageMenu, nullptr);
        EXPECT_EQ(s.closeButton, nullptr);
        for (auto* button : s.languageButtons) EXPECT_EQ(button, nullptr);
    });
    check(static_cast<SplashScreen*>(nullptr), [](SplashScreen& s) {
        EXPECT_EQ(s.splashSprite, nullptr);
        EXPECT_EQ(s.touchPoint, Vec2(0, 0));
    });
    // Made by the scene's own factory on a heap that last held garbage, then set up: what init
    // does not set still reads zero.
    for (int round = 0; round < 2; ++round) {
        void* used = ::operator new(sizeof(ProbeScene));
        std::memset(used, 0xAB, sizeof(ProbeScene));
        ::operator delete(used);
        ProbeScene* probe = openProbe();
        EXPECT_EQ(probe->counter, 0);
        EXPECT_FALSE(probe->flag);
        EXPECT_EQ(probe->ratio, 0.0f);
        EXPECT_EQ(probe->tool, nullptr);
        EXPECT_TRUE(probe->name.empty());
    }
}

TEST_F(SceneTemplateTest, TouchesReachTheHandlersInLayerSpaceAndTheEndIsLogged) {
    ProbeScene* probe = openProbe();
    probe->setPosition(100, 50);  // the layer's own space, not the screen's
    driver().drag(Vec2(512, 400), Vec2(612, 400), 0.1);
    EXPECT_EQ(probe->began, 1);
    EXPECT_GE(probe->moved, 1);
    EXPECT_EQ(probe->ended, 1);
    EXPECT_EQ(probe->touchPoint, Vec2(512, 350));
    EXPECT_TRUE(logged("Vec2(POSX*512,POSY*350)"));

    // A touch the system takes away ends as a lift would.
    driver().down(Vec2(300, 300));
    driver().cancel(Vec2(300, 300));
    EXPECT_EQ(probe->began, 2);
    EXPECT_EQ(probe->ended, 2);
}

TEST_F(SceneTemplateTest, ASecondLockOutReplacesThePendingOne) {
    using Lock = void (SceneLayer::*)(float);
    for (Lock lock : {&SceneLayer::Touch_Method, &SceneLayer::HoldTouchOff}) {
        ProbeScene* probe = openProbe();
        (probe->*lock)(0.5f);
        driver().advance(0.2);
        (probe->*lock)(1.5f);
        driver().advance(0.5);  // the first lock-out would have ended here
        EXPECT_FALSE(listenerOn(probe->touchListener));
        driver().tap(Vec2(300, 300));
        EXPECT_EQ(probe->began, 0);
        driver().advance(1.0);  // 1.5 s after the second call
        EXPECT_TRUE(listenerOn(probe->touchListener));
        driver().tap(Vec2(300, 300));
        EXPECT_EQ(probe->began, 1);
    }
}

TEST_F(SceneTemplateTest, TheWholeDispatchLockSilencesKeysAndOtherScenesToo) {
    ProbeScene* probe = openProbe();
    driver().advance(1.0);
    probe->HoldDispatchOff(0.5f);
    driver().advance(0.2);
    probe->HoldDispatchOff(1.0f);
    driver().back();
    driver().tap(Vec2(300, 300));
    EXPECT_EQ(probe->backKeys, 0);
    EXPECT_EQ(probe->began, 0);

    // The switch outlives the scene, and the pending switch-on went with the old scene's timers:
    // the next scene stays silenced until it switches the dispatch on itself.
    ProbeScene* next = openProbe();
    driver().advance(1.5);
    driver().tap(Vec2(300, 300));
    EXPECT_EQ(next->began, 0);
    next->Touch_Enable();
    driver().tap(Vec2(300, 300));
    EXPECT_EQ(next->began, 1);
}

TEST_F(SceneTemplateTest, TheBackKeyWaitsOneSecondInBothForms) {
    ProbeScene* probe = openProbe();
    driver().advance(0.5);
    driver().back();
    EXPECT_EQ(probe->backKeys, 0);
    driver().advance(0.6);
    driver().back();
    EXPECT_EQ(probe->backKeys, 1);

    LateKeyScene* late = openProbe<LateKeyScene>();
    EXPECT_FALSE(late->keyListener);
    driver().advance(0.5);
    driver().back();
    EXPECT_EQ(late->backKeys, 0);
    driver().advance(0.6);
    driver().back();
    EXPECT_EQ(late->backKeys, 1);
}

TEST_F(SceneTemplateTest, TheOverlayTakesTheTapWhileTheSceneOnlyStoresTheTouch) {
    ProbeScene* probe = openProbe();
    // An overlay of the usual kind: a full-screen menu item, added under the guard tag.
    auto* overlay = Layer::create();
    int pressed = 0;
    auto* item = MenuItem::create([&pressed](Ref*) { ++pressed; });
    item->setContentSize(Size(1024, 768));
    item->setPosition(512, 384);
    overlay->addChild(Menu::create(item, nullptr));
    probe->addChild(overlay, 500, SceneLayer::CompleteScreenTag);

    driver().tap(Vec2(200, 600));
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(probe->began, 0);

    // Without the overlay the scene hears taps again; the guard looks only at its own tag.
    overlay->removeFromParent();
    probe->addChild(Node::create(), 0, SceneLayer::BoardTag);
    driver().tap(Vec2(200, 600));
    EXPECT_EQ(probe->began, 1);
    EXPECT_EQ(probe->touchPoint, Vec2(200, 600));
}

TEST_F(SceneTemplateTest, ADraggedItemGoesBackUnderALockOut) {
    ProbeScene* probe = openProbe();
    auto* sprite = Sprite::create("PopUp_Close.png");
    sprite->setPosition(700, 500);
    probe->addChild(sprite, 7);
    probe->Touch_End_MovingSprite(sprite, Vec2(100, 100));
    EXPECT_FALSE(listenerOn(probe->touchListener));
    driver().advance(0.45);
    EXPECT_NEAR(sprite->getPositionX(), 100, 0.5);
    EXPECT_NEAR(sprite->getPositionY(), 100, 0.5);
    driver().frames(1);
    EXPECT_EQ(sprite->getLocalZOrder(), 1);
    EXPECT_FALSE(listenerOn(probe->touchListener));
    driver().advance(0.05);
    EXPECT_TRUE(listenerOn(probe->touchListener));
}

}  // namespace
}  // namespace startup_test
