/*
 * Shows one level's story and then opens that level. init() builds the popup with a default
 * picture and text, swaps in the entry storyOf() finds for `which_level`, and starts two voice
 * clips as one sequence on `backOverlay`. A skip tap stops that sequence and reaches navigate()
 * through a short timer, while the home button and the back key return to the level select. The
 * entry is looked up again in navigate(), so `which_level` must not change while the popup is up.
 */
#include "menus/Story_view.h"

#include <iterator>

#include "actions/Actions.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "menus/Level_Screen.h"
#include "menus/MenuHelpers.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/demoClass.h"

#include "ear/Ear_surgeryView.h"
#include "eye/Velmira_drop_clean.h"
#include "face/Cut_Wise_View.h"
#include "flu/FluDoctor.h"
#include "foot/Foot_SurgeryView.h"
#include "foot/game_solemender_view.h"
#include "hand/MirelHandSurgeryPhase.h"
#include "leg/Leg_ModelView.h"
#include "resuscitation/ResurrectionView1.h"
#include "stomach/StomachView_Story.h"
#include "throat/Throat_doctor_view.h"

using namespace engine;

namespace {

// Every story goes on with the same seven lines; the missing blank after "treatment." is as written.
constexpr const char* kStoryTail =
    "\nShe has come all alone to the hospital to\nget the treatment.Amri needs you to be\nwith her till the "
    "treatment gets done.\nSo,you are the one who is going to help\nAmri by giving her the best treatment.\nLet's "
    "take care of her and start her\ntreatment.";

// The position in this table is the level number less one: the ear story is level 1, the
// resuscitation story level 11. A row put in the middle renumbers the levels after it, and both
// the story and the scene they open move with it.
const Story_view::LevelStory kStories[] = {
    {"ES_BG.png", "Story_Amri is tensed about her ear pain.mp3", "Amri is tensed about her ear pain.",
     &Ear_surgeryView::createScene},
    {"bg1.png", "Story_Amri is tensed about her hand pain.mp3", "Amri is tensed about her hand pain..",
     &MirelHandSurgeryPhase::createScene},
    {"LegV_StartBG.png", "Story_Amri is tensed about her leg pain.mp3", "Amri is tensed about her leg pain.",
     &Leg_ModelView::createScene},
    {"SS_Story_bg.png", "Story_Amri is tensed about her stomach pain.mp3",
     "Amri is tensed about her stomach pain.", &StomachView_Story::createScene},
    {"throat_doctor_bg.png", "Story_Amri is tensed about her throat pain.mp3",
     "Amri is tensed about her throat pain.", &Throat_doctor_view::createScene},
    {"EYE_EE_BG.png", "Story_Amri is tensed about her eyes problem.mp3",
     "Amri is tensed about her eyes problem.", &Velmira_drop_clean::createScene},
    {"FludoctorBG1.png", "Amri is suffering from flu.mp3", "Amri is suffering from flu.",
     &FluDoctor::createScene},
    {"sole_mender_bg.png", "Story_Amri is tensed about her feet problem.mp3",
     "Amri is tensed about her feet pain.", &game_solemender_view::createScene},
    {"FS_bg.png", "Story_Amri is tensed about her foot pain.mp3", "Amri is tensed about her foot pain.",
     &Foot_SurgeryView::createScene},
    {"cut_wise_bg.png", "Story_Amri is tensed about her face problem.mp3",
     "Amri is tensed about her face problem.", &Cut_Wise_View::createScene},
    {"RE_BG.png", "Amri is not well.mp3", "Amri is not well.", &ResurrectionView1::createScene},
};

constexpr const char* kBackPicture = "Story_view_back-bg.png";
constexpr const char* kCommonVoice = "Story_common story.mp3";
// The label is laid out with the stomach story before the level's own text goes in.
constexpr int kLayoutLevel = 4;

}  // namespace

const Story_view::LevelStory* Story_view::storyOf(int level) {
    // Level 11 gives kStories[10], while 0 and 12 give null, so a caller with an unchecked number
    // has to test the result. The cast keeps the comparison between signed values.
    if (level < 1 || level > static_cast<int>(std::size(kStories))) return nullptr;
    return &kStories[level - 1];
}

std::string Story_view::storyText(const LevelStory& story) { return std::string(story.firstLine) + kStoryTail; }

bool Story_view::init() {
    if (!initScene(std::string(kScreenPrefix) + "Story_view")) return false;
    iphoneOffset = menuIphoneOffset();
    const Vec2 centre(512 * POSX(), 384 * POSY());

    // Both sprites start with the same picture at the same z, so the order of creation decides
    // that this one lies below. Its texture is the one replaced by the level's own background.
    levelBackground = createSprite(this, kBackPicture, centre, 0);
    levelBackground->setScaleX(1.35f * POSX());
    backOverlay = createSprite(this, kBackPicture, centre, 0);
    backOverlay->setScaleX(1.35f * POSX());
    popupSprite = createSprite(this, "Story_view_popup.png", centre, 0);
    popupSprite->setScaleX(1.2f * POSX());
    homeButton = createSprite(this, "Setting_menu.png", Vec2(77 * POSX() - iphoneOffset, 706 * POSY()), 10);

    // The result is used without a null test, so kLayoutLevel has to stay a valid level number.
    storyLabel = Label::createWithTTF(storyText(*storyOf(kLayoutLevel)), "FONTH_.ttf", 30, Size::ZERO, TextHAlignment::LEFT,
                                      TextVAlignment::TOP);
    storyLabel->setPosition(Vec2(521 * POSX(), 389 * POSY()));
    storyLabel->setScaleX(POSX());
    storyLabel->setScaleY(POSY());
    wrapText(storyLabel, Size(750, 750));
    storyLabel->setColor(Color3B::WHITE);
    addChild(storyLabel, 0);

    // For a number without a story the popup keeps its default picture and the layout text, and no
    // voice is started.
    if (const LevelStory* story = storyOf(which_level)) {
        levelBackground->setTexture(story->background);
        storyLabel->setString(storyText(*story));
        // Each clip is cut when its time is up: the story voice at 3 s, the common one at 15 s.
        backOverlay->stopAllActions();
        // The story voice starts after 0.5 s and the common voice follows when its 3 s are over,
        // at about 3.5 s. Both hang on this one sprite so that the skip tap can drop the clips
        // still to come.
        backOverlay->runAction(Sequence::create(DelayTime::create(0.5f), SoundAction::create(story->voice, 3.0f, 0),
                                                SoundAction::create(kCommonVoice, 15.0f, 0), nullptr));
    }

    skipButton = createSprite(this, "Story_view_skip.png", Vec2(893 * POSX(), 99 * POSY()), 10);
    skipButton->stopAllActions();
    ScaleInOutEffect(skipButton);

    scheduleOnce(&Story_view::Start_Vocal, 1.0f);
    scheduleOnce(&Story_view::EnabledKeyBack, 1.0f);
    addTouchListener();

    if (isIphone5) setScaleX(0.8f);
    return true;
}

void Story_view::Start_Vocal() { AudioEngine::getInstance()->playEffect(""); }

bool Story_view::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (homeButton->getBoundingBox().containsPoint(touchPoint)) {
        fadeToScene(this, Level_Screen::createScene, {.click = true});
    } else if (skipButton->getBoundingBox().containsPoint(touchPoint)) {
        // Stopping the effects ends the clip now playing, and stopping the actions keeps the next
        // one from starting. TapSound() comes after both, or the click would be cut off too.
        AudioEngine::getInstance()->stopAllEffects();
        backOverlay->stopAllActions();
        TapSound();
        Touch_Disable();
        // An older Touch_Enable timer could open the input too early, so it is dropped before the
        // new one is set. Input is off for the 0.25 s before navigate(), which keeps a second tap
        // from queuing another exit, and it comes back if navigate() finds no story.
        unschedule(&Story_view::Touch_Enable);
        scheduleOnce(&Story_view::Touch_Enable, 0.25f);
        scheduleOnce(&Story_view::navigate, 0.25f);
    }
    return true;
}

void Story_view::navigate() {
    if (const LevelStory* story = storyOf(which_level)) fadeToScene(this, story->firstScene, {.stopSounds = false});
}

void Story_view::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    fadeToScene(this, Level_Screen::createScene);
}

void Story_view::Tap_Sound() { AudioEngine::getInstance()->playEffect("otherbutton.mp3"); }

void Story_view::Entry_Sound() { AudioEngine::getInstance()->playEffect(""); }

void Story_view::update(float) {}
