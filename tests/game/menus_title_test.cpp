// The splash and the title menu: the hand-over, the entry lock, play, the switches, the share
// and the back key.
#include <algorithm>
#include <filesystem>

#include "menus_fixture.h"

#include "io/Image.h"
#include "placeholders/PlaceholderPictures.h"
#include "menus/Main_screen.h"
#include "scene/SkeletonNode.h"
#include "skeleton/Slot.h"
#include "skeleton/TrackEntry.h"
#include "scene/Sprite.h"
#include "toolkit/HostBridge.h"

using namespace engine;
using placeholders::PlaceholderPictures;

namespace menus_test {
namespace {

class TitleMenuTest : public MenusTest {
protected:
    /// How often background music was started so far.
    int musicStarts() {
        // The comparison adds 0 or 1 per event. The count covers the recorded events only, so
        // clearing them in a test would lose earlier starts.
        int starts = 0;
        for (const auto& e : audio()->events()) starts += e.kind == AudioEventKind::PlayMusic;
        return starts;
    }
};

TEST_F(TitleMenuTest, SplashHandsOverToTheTitleMenuAfterHalfASecondWithoutTransition) {
    launch();
    EXPECT_EQ(driver().runningSceneClass(), "SplashActivity");
    ASSERT_NE(driver().findByClass("Sprite"), nullptr);
    EXPECT_EQ(static_cast<Sprite*>(driver().findByClass("Sprite"))->getFileName(), "Splash.png");

    bool sawTransition = false;
    // The limit of 1 s turns a splash that never ends into a failure instead of an endless loop.
    while (driver().runningSceneClass() == "SplashActivity" && driver().now() < 1.0) {
        driver().frames(1);
        // Looked at after each frame, as a transition would be the running scene only for a short
        // while.
        sawTransition |= dynamic_cast<TransitionScene*>(driver().runningScene()) != nullptr;
    }
    EXPECT_FALSE(sawTransition);
    EXPECT_NEAR(driver().now(), 0.5, 2.5 * Driver::kFrame);
    // The complete list of entries also rules out a scene in between and a second entry of the
    // title menu.
    EXPECT_EQ(driver().sceneEntries(), (std::vector<std::string>{"SplashActivity", "Main_screen"}));
    EXPECT_EQ(argsOf("sendScreen"), std::vector<std::string>{"Moonclinic : Main_screen"});

    // The music starts once per process, at half volume.
    EXPECT_EQ(audio()->currentBackgroundMusic(), "main music.mp3");
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(only_once_music, 1);

    // One second in: the vocal and the host's home popup and more-games button.
    driver().advance(1.05);
    EXPECT_EQ(plays("moonclinic doctor.mp3"), 1);
    EXPECT_EQ(host()->callsOf("mainScreenTrue").size(), 1u);
    EXPECT_EQ(host()->callsOf("showMore").size(), 1u);
    EXPECT_TRUE(driver().missingAssets().empty()) << driver().missingAssets().front();
}

TEST_F(TitleMenuTest, ReachedDirectlyItIgnoresInputForTwoAndAHalfSeconds) {
    launch();
    ASSERT_TRUE(waitForScene("Main_screen", 1.0));
    const double opened = driver().now();

    driver().advance(2.0);
    driver().tap(screen::kPlay);
    driver().back();
    // 2.2 s after the opening, still inside the lock. The missing click shows that the tap was
    // dropped, the missing log line that the back key was.
    driver().advance(0.2);
    EXPECT_EQ(plays("Tap Button.mp3"), 0);
    EXPECT_FALSE(logged("outer"));

    // Advances to 2.55 s after the opening, whatever time the taps and key presses above have used
    // up.
    driver().advance(opened + 2.55 - driver().now());
    driver().back();
    EXPECT_TRUE(logged("outer"));
    EXPECT_EQ(host()->callsOf("getInstance").size(), 1u);
    // The back key hands over to the host; the title menu itself stays the running scene.
    EXPECT_EQ(driver().runningSceneClass(), "Main_screen");
}

TEST_F(TitleMenuTest, PlayIsHeardAsTheRewardAloneAndOpensTheLevelSelectASecondLater) {
    toTitleMenu();
    const double tapped = driver().now();
    driver().tap(screen::kPlay);

    // The click is started but no longer plays once the tap returns, so a count of plays alone
    // would not show that only the reward is heard.
    EXPECT_EQ(plays("Tap Button.mp3"), 1);
    EXPECT_FALSE(playing("Tap Button.mp3"));
    EXPECT_TRUE(playing("Tool Complete 1.mp3"));
    EXPECT_NE(driver().findByClass("ParticleSystem"), nullptr);

    // Input is off until the level select comes in through the round fade.
    driver().tap(screen::kMusic);
    // The switch would have set this to 0 had the tap been taken.
    EXPECT_EQ(music, 1);
    ASSERT_TRUE(waitForScene("Level_Screen", 2.0));
    // One second of delay plus a quarter second of transition, less 0.05 s of slack for frame
    // rounding. Only the lower bound is checked here; waitForScene() sets the upper one.
    EXPECT_GE(driver().now() - tapped, 1.0 + 0.25 - 0.05);
    const auto entries = driver().sceneEntries();
    EXPECT_EQ(entries.back(), "Level_Screen");
}

TEST_F(TitleMenuTest, MusicSwitchStopsAndRestartsTheMusic) {
    toTitleMenu();
    auto* menu = layer<Main_screen>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->musicButton->getFileName(), "Main_Screen_sound_on.png");

    driver().tap(screen::kMusic);
    EXPECT_EQ(music, 0);
    EXPECT_FALSE(audio()->isBackgroundMusicPlaying());
    // Switching off both stops the music and sets its volume to 0, so switching on has to bring
    // back the file and the half volume alike.
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0);
    EXPECT_EQ(menu->musicButton->getFileName(), "Main_Screen_sound_off.png");

    // Locked for 0.35 s: a second tap at once does nothing.
    driver().tap(screen::kMusic);
    EXPECT_EQ(music, 0);

    driver().advance(0.4);
    driver().tap(screen::kMusic);
    EXPECT_EQ(music, 1);
    EXPECT_EQ(audio()->currentBackgroundMusic(), "main music.mp3");
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio()->getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(menu->musicButton->getFileName(), "Main_Screen_sound_on.png");
}

TEST_F(TitleMenuTest, EffectsSwitchSilencesEveryLaterEffect) {
    toTitleMenu();
    auto* menu = layer<Main_screen>();
    driver().tap(screen::kEffects);
    EXPECT_EQ(effects, 0);
    // The effects are silenced through the engine's volume, which goes back to full, not to half
    // as the music does.
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 0);
    EXPECT_EQ(menu->effectsButton->getFileName(), "Main_Screen_Mice_off.png");

    driver().advance(0.4);
    driver().tap(screen::kEffects);
    EXPECT_EQ(effects, 1);
    EXPECT_FLOAT_EQ(audio()->getEffectsVolume(), 1.0f);
    EXPECT_EQ(menu->effectsButton->getFileName(), "Main_Screen_Mice_on.png");
}

TEST_F(TitleMenuTest, ComingBackFromTheLevelSelectKeepsTheMusicAndShowsTheSwitches) {
    toTitleMenu();
    driver().tap(screen::kEffects);
    driver().advance(0.4);
    // toLevelSelect() would launch the app again on a fresh engine; this variant goes on from the
    // menu that is already open.
    toLevelSelectFromHere();
    driver().tap(screen::kLevelHome);
    ASSERT_TRUE(waitForScene("Main_screen"));

    // Both visits together made one start: the music simply ran on through the level select.
    EXPECT_EQ(musicStarts(), 1);
    // The effects were switched off on the previous visit, so the picture of the newly opened menu
    // has to follow the global switch and not a default.
    EXPECT_EQ(layer<Main_screen>()->effectsButton->getFileName(), "Main_Screen_Mice_off.png");
    EXPECT_EQ(layer<Main_screen>()->musicButton->getFileName(), "Main_Screen_sound_on.png");
}

TEST_F(TitleMenuTest, MusicOffAtTheFirstVisitStartsOnlyWhenSwitchedOnAndAgainAtTheNextVisit) {
    // Set after SetUp() has reset the globals and before the launch, so the first visit already
    // finds the music off.
    music = 0;
    toTitleMenu();
    EXPECT_EQ(audio()->currentBackgroundMusic(), "");
    // A visit with the music off does not use up the one-time start.
    EXPECT_EQ(only_once_music, 0);

    driver().tap(screen::kMusic);
    EXPECT_TRUE(audio()->isBackgroundMusicPlaying());
    driver().advance(0.4);
    toLevelSelectFromHere();
    driver().tap(screen::kLevelHome);
    ASSERT_TRUE(waitForScene("Main_screen"));

    // One start comes from the switch and one from the second visit. The switch leaves the
    // one-time start open, so the next visit with the music on still makes it.
    EXPECT_EQ(musicStarts(), 2);
    EXPECT_EQ(only_once_music, 1);
}

TEST_F(TitleMenuTest, TitleAndSkeletonTapsAreBusyWhileTheirAnimationRuns) {
    toTitleMenu();
    lastLikeRealVoices({"moonclinic doctor.mp3"});
    driver().tap(screen::kTitle);
    EXPECT_EQ(plays("Tap Button.mp3"), 1);
    driver().advance(1.1);
    EXPECT_TRUE(playing("moonclinic doctor.mp3"));
    driver().advance(2.0);
    driver().tap(screen::kTitle);  // 3.1 s after the first: still busy
    EXPECT_EQ(plays("Tap Button.mp3"), 1);
    driver().advance(1.2);
    // 1.1 + 2.0 + 1.2 makes 4.3 s since the first tap, by which time the title takes taps again.
    driver().tap(screen::kTitle);
    EXPECT_EQ(plays("Tap Button.mp3"), 2);

    auto* menu = layer<Main_screen>();
    driver().tap(screen::kNurse);
    EXPECT_EQ(plays("tool_done.mp3"), 1);
    // The reaction is on track 1, the same track that carries the idles, so it takes their place
    // there.
    ASSERT_NE(menu->nurseSkeleton->getCurrent(1), nullptr);
    EXPECT_EQ(menu->nurseSkeleton->getCurrent(1)->getAnimationName(), "Tool_done");
    driver().tap(screen::kNurse);
    EXPECT_EQ(plays("tool_done.mp3"), 1);

    // The nurse is still busy at this point, yet the character answers: each has its own busy
    // state.
    driver().tap(screen::kCharacter);
    EXPECT_EQ(plays("Eye_surgery_random 2.mp3"), 1);
    ASSERT_NE(menu->characterSkeleton->getCurrent(1), nullptr);
    EXPECT_EQ(menu->characterSkeleton->getCurrent(1)->getAnimationName(), "Random2");
    driver().tap(screen::kCharacter);
    EXPECT_EQ(plays("Eye_surgery_random 2.mp3"), 1);

    // A tap on nothing is taken and does nothing.
    const int clicks = plays("Tap Button.mp3");
    driver().tap(screen::kNowhere);
    EXPECT_EQ(plays("Tap Button.mp3"), clicks);
}

/// The names on track 1 of `skeleton`: the current entry, then the queued ones.
std::vector<std::string> trackOne(SkeletonNode* skeleton) {
    // An empty track gives an empty list. Entries that have finished are not in it, so the result
    // depends on the moment of the call.
    std::vector<std::string> names;
    for (TrackEntry* entry = skeleton->getCurrent(1); entry; entry = entry->getNext())
        names.push_back(entry->getAnimationName());
    return names;
}

TEST_F(TitleMenuTest, TheCharactersIdleAtRandomAndTheButtonsBreathe) {
    launch();
    ASSERT_TRUE(waitForScene("Main_screen", 1.0));
    auto* menu = layer<Main_screen>();
    EXPECT_EQ(trackOne(menu->nurseSkeleton), std::vector<std::string>{"Idle"});
    // An alpha of 0 keeps the character's shadow invisible.
    EXPECT_EQ(menu->characterSkeleton->findSlot("Shadow")->getColor().a, 0.0f);

    // Both "Idle" animations last 2 s: then the first random pick, again every 5.8 s.
    const std::vector<std::vector<std::string>> nurseIdles = {{"Idle", "Idle_EB", "Idle", "Idle_EB"},
                                                              {"Happy", "Happy_EB", "Idle"}};
    // The character has one pick more than the nurse. Each list is a whole queue as it stands
    // right after a pick, before its first animation has ended.
    const std::vector<std::vector<std::string>> characterIdles = {
        {"Idle", "Idle_EB", "Idle", "Idle_EB"}, {"Happy", "Happy_EB", "Idle"}, {"Random", "Idle_EB", "Idle", "Idle_EB"}};
    // The splash takes the first 0.5 s of game time, so this is the age of the title menu, give or
    // take a frame or so.
    auto sinceOpening = [&] { return driver().now() - 0.5; };
    // The picks are random, so any of the complete queues is accepted, but not a mixture of two.
    auto expectRandomIdles = [&] {
        EXPECT_NE(std::find(nurseIdles.begin(), nurseIdles.end(), trackOne(menu->nurseSkeleton)), nurseIdles.end());
        EXPECT_NE(std::find(characterIdles.begin(), characterIdles.end(), trackOne(menu->characterSkeleton)),
                  characterIdles.end());
    };
    // 0.05 s after the first "Idle" has ended: late enough for the pick to be made, early enough
    // for the queue to be complete.
    driver().advance(2.05 - sinceOpening());
    expectRandomIdles();

    // From 5 s on, every 2 s, each button and the title dip to 0.95 and back.
    driver().advance(5.05 - sinceOpening());
    // The casts give the list one element type, since the members are pointers to different node
    // classes. One running action means that the dip has begun and that no second one is stacked
    // on it.
    for (Node* node : {static_cast<Node*>(menu->playButton), static_cast<Node*>(menu->shareButton),
                       static_cast<Node*>(menu->effectsButton), static_cast<Node*>(menu->musicButton),
                       static_cast<Node*>(menu->titleSprite)})
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    // The first pick at 2 s plus 5.8 s gives 7.8 s, again with 0.05 s to spare.
    driver().advance(7.85 - sinceOpening());
    expectRandomIdles();
}

TEST_F(TitleMenuTest, ShareSavesTheTitleMenuWithoutItsButtonsAndAsksTheHost) {
    toTitleMenu();
    // The banner squeeze is on the scene; the picture still has the full height.
    driver().host([] { HostBridge::ScaleMyView("79"); });
    // Gives the squeeze time to finish, because the tap point below is worked out for the final
    // scale of 0.8.
    driver().advance(0.6);
    const std::string file = driver().dataDir() + "/Image_Save.png";

    // The squeezed scene keeps its top edge: a point y of the layer shows at 768 - 0.8 (768 - y).
    driver().tap(Vec2(screen::kShare.x, 768 - 0.8f * (768 - screen::kShare.y)));
    // The picture is taken about 1 s after the tap: nothing may exist at 0.9 s, and both the file
    // and the host call must be there at 1.05 s.
    driver().advance(0.9);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_TRUE(host()->callsOf("SaveImageAndroidJNI").empty());
    driver().advance(0.15);
    ASSERT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(argsOf("SaveImageAndroidJNI"), std::vector<std::string>{"Image_Save.png"});

    RefPtr<Image> picture(new Image());
    // RefPtr holds its own reference, so the one from `new` is given back here. Otherwise the
    // image would outlive the test and upset the leak count in TearDown().
    picture->release();
    ASSERT_TRUE(picture->initWithImageFile(file));
    EXPECT_EQ(picture->getWidth(), 1024);
    EXPECT_EQ(picture->getHeight(), 768);
    auto colourAt = [&](const Vec2& point) {
        // Picture rows count from the top and screen points from the bottom: y = 78 is row 689 of
        // 0 to 767.
        Color4B c = picture->getPixel(static_cast<int>(point.x), 767 - static_cast<int>(point.y));
        return std::vector<int>{c.r, c.g, c.b};
    };
    // Each placeholder picture has a fill colour found by its name, so a single pixel tells which
    // picture is on top at a point.
    auto fill = [](const char* name) {
        Color4B c = PlaceholderPictures::fillColor(name);
        return std::vector<int>{c.r, c.g, c.b};
    };
    // Where the switches and the share button were, the background shows; the title is there.
    for (const Vec2& button : {screen::kShare, screen::kMusic, screen::kEffects})
        EXPECT_EQ(colourAt(button), fill("Main_Screen_BG.png")) << button.x << "," << button.y;
    // A point inside the title and clear of the buttons. It shows that the menu itself was drawn
    // and that the picture is not just background.
    EXPECT_EQ(colourAt(Vec2(200, 440)), fill("Main_Screen_Tital.png"));

    auto* menu = layer<Main_screen>();
    // What was hidden for the picture has to be visible again afterwards.
    for (Node* button : {static_cast<Node*>(menu->shareButton), static_cast<Node*>(menu->musicButton),
                         static_cast<Node*>(menu->effectsButton), static_cast<Node*>(menu->playButton)})
        EXPECT_TRUE(button->isVisible());
    EXPECT_FLOAT_EQ(menu->getScaleY(), 1.0f);

    // Input comes back 2 s after the tap, with the more-games button.
    const auto shownBefore = host()->callsOf("showMore").size();
    // 0.9 + 0.15 + 1.0 makes 2.05 s since the tap.
    driver().advance(1.0);
    EXPECT_EQ(host()->callsOf("showMore").size(), shownBefore + 1);
    driver().tap(Vec2(screen::kMusic.x, 768 - 0.8f * (768 - screen::kMusic.y)));
    EXPECT_EQ(music, 0);
}

TEST_F(TitleMenuTest, ShareThatCannotSaveTheScreenshotAsksTheHostForNothing) {
    // Creates the driver, and with it the data folder, before the launch. Later calls reuse the
    // same driver, so the app starts on the folder prepared here.
    driver();
    // A folder in the way of the file: no picture can be written there, whoever runs the test.
    std::filesystem::create_directories(driver().dataDir() + "/Image_Save.png");
    toTitleMenu();
    driver().tap(screen::kShare);
    // Past the 1 s mark at which the picture would be saved.
    driver().advance(1.1);

    EXPECT_TRUE(host()->callsOf("SaveImageAndroidJNI").empty());
    EXPECT_TRUE(LogCapture::instance().contains("could not save the screenshot"));
    EXPECT_EQ(driver().runningSceneClass(), "Main_screen");
    // 2.1 s since the tap: the input must come back after a failed save too, which the music
    // switch then shows.
    driver().advance(1.0);
    driver().tap(screen::kMusic);
    EXPECT_EQ(music, 0);
}

}  // namespace
}  // namespace menus_test
