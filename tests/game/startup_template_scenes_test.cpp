// The two template scenes and the loading screen.
#include "startup_fixture.h"

#include "scene/Menu.h"
#include "scene/MenuItemImage.h"
#include "scene/Scene.h"
#include "scene/Sprite.h"
#include "toolkit/HelloWorld.h"
#include "toolkit/LoadingScreen.h"
#include "toolkit/SplashScreen.h"

using namespace engine;

namespace startup_test {
namespace {

// The fixture launches the game, lets one frame run, then empties the record of host calls and the
// driver's trace. The tests put their own scenes in through the director, so the calls and scene
// entries they check are the ones made after set-up. Launch traffic left in either record would
// break the tests that expect an exact list or none.
class TemplateScenesTest : public StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        launch();
        driver().frames(1);
        host()->clearCalls();
        driver().clearTrace();
    }
};

TEST_F(TemplateScenesTest, TheLogoShowsForOneSecondThenHelloWorldWithoutAFade) {
    director()->replaceScene(SplashScreen::createScene());
    driver().frames(1);
    auto* splash = static_cast<SplashScreen*>(driver().findByClass("SplashScreen"));
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->splashSprite->getFileName(), "Splash.png");
    EXPECT_EQ(splash->splashSprite->getPosition(), Vec2(512, 384));
    // With the frame above this stays just short of one second; the next 0.1 s carries the total
    // past it.
    driver().advance(0.95);
    EXPECT_EQ(driver().runningSceneClass(), "SplashScreen");
    driver().advance(0.1);
    // The list must match exactly, so a scene entered between the two would fail here.
    EXPECT_EQ(driver().sceneEntries(), (std::vector<std::string>{"SplashScreen", "HelloWorld"}));
    EXPECT_TRUE(host()->callsOf("sendScreen").empty()) << "neither scene sends a screen name";
    expectMissingOnlyFromTables();
}

TEST_F(TemplateScenesTest, HelloWorldsCloseButtonEndsTheGameLoop) {
    director()->replaceScene(HelloWorld::createScene());
    driver().frames(1);
    EXPECT_TRUE(host()->calls().empty());
    auto* button = dynamic_cast<MenuItemImage*>(driver().findByClass("MenuItemImage"));
    ASSERT_NE(button, nullptr);
    // The button's position is in its parent's space, while the tap needs a world point, so the
    // parent converts it.
    driver().tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(TemplateScenesTest, TheLoadingScreenHasATitleOnlyForLanguagesWithOne) {
    struct Case {
        int language;
        std::size_t children;
    };
    // Two children are the background and the spinner; a third is the title, tagged 7779, which
    // languages 13 and 54 get and 0 and 22 do not.
    for (const Case& c : {Case{13, 3}, Case{54, 3}, Case{0, 2}, Case{22, 2}}) {
        SCOPED_TRACE(c.language);
        LanguageID = c.language;
        // A fresh parent for each language keeps the counts from adding up over the loop.
        auto* parent = Node::create();
        AddLoadingScreen(parent);
        EXPECT_EQ(parent->getChildrenCount(), c.children);
        Node* background = parent->getChildByTag(7777);
        Node* spinner = parent->getChildByTag(7778);
        ASSERT_TRUE(background && spinner);
        EXPECT_EQ(background->getLocalZOrder(), 455564566);
        EXPECT_FLOAT_EQ(background->getScaleX(), 1.3f);
        EXPECT_EQ(spinner->getLocalZOrder(), 564646566);
        EXPECT_EQ(spinner->getPosition(), Vec2(512, 200));
        EXPECT_EQ(parent->getChildByTag(7779) != nullptr, c.children == 3);
    }
    EXPECT_STREQ(LoadingTitleForLanguage(13), "Title_Engilsi.png");
    EXPECT_EQ(LoadingTitleForLanguage(0), nullptr);
}

TEST_F(TemplateScenesTest, TheSpinnerTurnsAndRemovalTakesOneOfEachTag) {
    // Language 19 has a title, so each call adds three children. Two calls give six, and one
    // removal leaves three, one for each tag.
    LanguageID = 19;
    Scene* scene = Scene::create();
    director()->replaceScene(scene);
    driver().frames(1);
    RemoveLoadingScreen(scene);  // nothing there: nothing happens
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    AddLoadingScreen(scene);
    AddLoadingScreen(scene);
    driver().advance(0.5);
    // A hundred degrees in 0.5 s is 200 degrees a second; the tolerance of 4 degrees allows for
    // 0.02 s of frame timing.
    EXPECT_NEAR(scene->getChildByTag(7778)->getRotation(), 100.0f, 4.0f);
    RemoveLoadingScreen(scene);
    EXPECT_EQ(scene->getChildrenCount(), 3u);
    for (int tag : {7777, 7778, 7779}) EXPECT_NE(scene->getChildByTag(tag), nullptr) << tag;
    expectMissingOnlyFromTables();
}

}  // namespace
}  // namespace startup_test
