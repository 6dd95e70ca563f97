/*
 * Runs the title screen: music, entry animations, buttons, two animated characters and the
 * screenshot for sharing. init places everything, blocks touches until the entry is over and
 * starts the repeating idle timers. A touch goes to the first button or tap area that contains it.
 * The buttons then block touches for a fixed time, while the title and the characters use a
 * running action on a node as their busy mark. The globals music and effects hold the two switches
 * and outlast this layer. Play and share leave their main work to scheduled callbacks, navigate
 * and ShareAction.
 */
#include "menus/Main_screen.h"

#include "actions/Actions.h"
#include "core/DesignSpace.h"
#include "core/Globals.h"
#include "audio/AudioEngine.h"
#include "base/Log.h"
#include "base/Random.h"
#include "io/FileUtils.h"
#include "io/Image.h"
#include "menus/Level_Screen.h"
#include "menus/MenuHelpers.h"
#include "render/TextureCache.h"
#include "runtime/Director.h"
#include "scene/ParticleSystem.h"
#include "scene/RenderTexture.h"
#include "scene/SkeletonNode.h"
#include "scene/Sprite.h"
#include "toolkit/GoogleAnalytics.h"
#include "toolkit/SkeletonHelpers.h"
#include "toolkit/SoundAction.h"
#include "toolkit/Sounds.h"
#include "toolkit/SpriteFactory.h"
#include "toolkit/demoClass.h"

using namespace engine;

namespace {

constexpr const char* kMusic = "main music.mp3";
constexpr const char* kTitleVocal = "moonclinic doctor.mp3";
// Time from one idle pick to the next. The first pick comes earlier or later, after the length of
// the animation then playing.
constexpr float kIdleRepeatSeconds = 5.8f;

// Tap areas in design units (x, y, width, height).
constexpr float kTitleArea[4] = {31, 289, 260, 150};
constexpr float kNurseArea[4] = {808, 275, 150, 200};
constexpr float kCharacterArea[4] = {385, 351, 250, 300};

/// 0.15 to 0.55 s, drawn fresh from the 32-bit source.
float idleDuration() { return static_cast<float>(0.15 + 0.4 * random32() / 4294967295.0); }

// Both pictures are chosen from the global switches, so a title screen opened again shows the
// state the player left.
const char* musicPicture() { return music == 1 ? "Main_Screen_sound_on.png" : "Main_Screen_sound_off.png"; }
const char* effectsPicture() { return effects == 1 ? "Main_Screen_Mice_on.png" : "Main_Screen_Mice_off.png"; }

}  // namespace

bool Main_screen::init() {
    if (!Layer::init()) return false;
    GoogleAnalytics::sendScreen(std::string(kScreenPrefix) + "Main_screen");
    iphoneOffset = menuIphoneOffset();

    AudioEngine* audio = AudioEngine::getInstance();
    // only_once_music keeps the track from starting over each time the title screen is built. If
    // music is off on the first visit the flag stays 0, and a later visit with music on starts the
    // track.
    if (music == 1 && only_once_music == 0) {
        audio->playBackgroundMusic(kMusic, true);
        audio->setBackgroundMusicVolume(0.5f);
        only_once_music = 1;
    }

    background = addPicture("Main_Screen_BG.png", 512, 384, 0);
    chairSprite = addPicture("Main_Screen_Chair.png", 904, 176, 0);
    chairSprite->setVisible(false);
    tableSprite = addPicture("Main_Screen_BG_tabel.png", 83, 171, 0);
    tableSprite->setAnchorPoint(Vec2(0.9f, 0.5f));
    candleSprite = addPicture("Main_Screen_candal_3.png", 78, 404, 0);
    backPanel = addPicture("Back_part_I_Pad.png", 510, 396, 0);

    characterSkeleton = createSkeletonAnimation(this, "Main_screen.json", "Main_screen.atlas", 1.0f,
                                                Vec2(561 * POSX(), 53 * POSY()), 3);
    characterSkeleton->setScaleX(0.6f * POSX());
    characterSkeleton->setScaleY(0.6f * POSY());
    // Played once, not looped: the timers scheduled below take over when this animation ends.
    characterSkeleton->setAnimation(1, "Idle", false);
    HideSlot(characterSkeleton, "Shadow");
    nurseSkeleton = createSkeletonAnimation(this, "Main_screen_nurse.json", "Main_screen_nurse.atlas", 1.0f,
                                            Vec2(891 * POSX(), -125 * POSY()), 3);
    nurseSkeleton->setScaleX(0.7f * POSX());
    nurseSkeleton->setScaleY(0.7f * POSY());
    nurseSkeleton->setAnimation(1, "Idle", false);
    upperPart = addPicture("Main_Screen_Upper_Part.png", 513, 385, 3);

    // Created directly instead of through addPicture, because iphoneOffset is subtracted after the
    // scaling by POSX().
    playButton = createSprite(this, "Main_Screen_Play.png", Vec2(246 * POSX() - iphoneOffset, 124 * POSY()), 3);
    playButton->setScale(0);
    // The share button waits below the screen and the two switches above it, at the x of their
    // slots; the moves below bring them in.
    shareButton = addPicture("Main_Screen_Share.png", 388, -250, 3);
    effectsButton = addPicture(effectsPicture(), 196, 1000, 3);
    musicButton = addPicture(musicPicture(), 77, 1000, 3);
    titleSprite = createSprite(this, "Main_Screen_Tital.png", Vec2(252 * POSX() - iphoneOffset, 425 * POSY()), 3);
    titleSprite->setScale(0);

    // Entry: the play button grows in spinning, the other buttons drop into their slots, the title spins in.
    playButton->stopAllActions();
    // Growth and spin run together for 1 s. A turn of -360 degrees is one full circle, so the
    // button ends upright; the title makes two circles in 2 s.
    playButton->runAction(EaseBackInOut::create(Spawn::create(ScaleTo::create(1.0f, 1.0f), RotateBy::create(1.0f, -360), nullptr)));
    const struct {
        Sprite* button;
        float x, y;
    } slots[] = {{shareButton, 388, 78}, {effectsButton, 196, 692}, {musicButton, 77, 692}};
    // The three buttons arrive together after 0.5 + 1.0 = 1.5 s. Their targets include
    // iphoneOffset, which the starting positions leave out.
    for (const auto& slot : slots) {
        slot.button->stopAllActions();
        slot.button->runAction(Sequence::create(
            DelayTime::create(0.5f),
            EaseBackInOut::create(MoveTo::create(1.0f, Vec2(slot.x * POSX() - iphoneOffset, slot.y * POSY()))), nullptr));
    }
    titleSprite->stopAllActions();
    titleSprite->runAction(EaseBackInOut::create(Spawn::create(ScaleTo::create(2.0f, 1.0f), RotateBy::create(2.0f, -720), nullptr)));

    Touch_Disable();
    scheduleOnce(&Main_screen::Start_Vocal, 1.0f);
    unschedule(&Main_screen::Touch_Enable);
    // Touches return at 2.5 s, after the longest entry animation, the title's 2 s.
    scheduleOnce(&Main_screen::Touch_Enable, 2.5f);
    // The first pulse waits 5 s because IdleEffect scales the same sprites as the entry
    // animations. The repeat count is finite: 155 repeats at 2 s make about 310 s of pulses.
    schedule(&Main_screen::IdleEffect, 2.0f, 155, 5.0f);
    unschedule(&Main_screen::rendom_aniamtion_main_nurse);
    // The delay is the length of the opening animation, so the first random pick does not cut it
    // short. The character's timer below works the same way with its own length.
    schedule(&Main_screen::rendom_aniamtion_main_nurse, kIdleRepeatSeconds, REPEAT_FOREVER,
             GetAnimationDuration(nurseSkeleton, "Idle"));
    unschedule(&Main_screen::rendom_aniamtion_main_char);
    schedule(&Main_screen::rendom_aniamtion_main_char, kIdleRepeatSeconds, REPEAT_FOREVER,
             GetAnimationDuration(characterSkeleton, "Idle"));
    scheduleOnce(&Main_screen::EnabledKeyBack, 1.0f);

    addTouchListener();

    if (isIphone5) {
        // The tall screen shows the layer narrower; the background stretches to still cover it.
        setScaleX(0.8f);
        background->setScaleX(1.3f * POSX());
    }
    return true;
}

// Takes design units and scales them to the screen, x by POSX() and y by POSY().
Sprite* Main_screen::addPicture(const char* file, float x, float y, int z) {
    return createSprite(this, file, Vec2(x * POSX(), y * POSY()), z);
}

// Ends at the fixed scale 1.0, whatever the node's scale was before, and takes 0.3 s. The 0.35 s
// touch block of the two switches therefore outlasts it.
void Main_screen::pressPulse(Node* node) {
    node->runAction(Sequence::create(ScaleTo::create(0.15f, 0.95f), ScaleTo::create(0.15f, 1.0f), nullptr));
}

void Main_screen::Start_Vocal() {
    demoClass::ZEMPromotion_ShowHomeScreenPopup(true);
    demoClass::ZEMPromotion_ShowMoreButton();
    AudioEngine::getInstance()->playEffect(kTitleVocal);
}

bool Main_screen::onTouchesBegan(Touch* touch, Event*) {
    storeTouch(touch);
    if (playButton->getBoundingBox().containsPoint(touchPoint)) {
        onPlay();
    } else if (shareButton->getBoundingBox().containsPoint(touchPoint)) {
        onShare();
    } else if (effectsButton->getBoundingBox().containsPoint(touchPoint)) {
        onEffectsSwitch();
    } else if (musicButton->getBoundingBox().containsPoint(touchPoint)) {
        onMusicSwitch();
    } else if (designArea(kTitleArea, iphoneOffset).containsPoint(touchPoint)) {
        // The area is shifted by the same iphoneOffset as the title sprite. While the busy mark
        // runs the tap does nothing, and the later areas are not tried either; the nurse and the
        // character behave alike.
        if (background->getNumberOfRunningActions() == 0) onTitle();
    } else if (designArea(kNurseArea).containsPoint(touchPoint)) {
        if (nurseSkeleton->getNumberOfRunningActions() == 0) onNurse();
    } else if (designArea(kCharacterArea).containsPoint(touchPoint)) {
        if (characterSkeleton->getNumberOfRunningActions() == 0) onCharacter();
    }
    return true;
}

void Main_screen::onPlay() {
    TapSound();
    demoClass::ZEMPromotion_HideMoreButton();
    ScaleInOutEffectOnce(playButton);
    // The reward sound alone is heard: the click just started goes with the other effects.
    AudioEngine::getInstance()->stopAllEffects();
    // Started after stopAllEffects, which would otherwise silence it too.
    AudioEngine::getInstance()->playEffect("Tool Complete 1.mp3");
    ParticleSystem* burst = ParticleSystem::create("ToolCompleteParticle.plist");
    burst->setPosition(playButton->getPosition());
    burst->setScaleX(POSX());
    burst->setScaleY(POSY());
    addChild(burst, 500);
    Touch_Disable();
    scheduleOnce(&Main_screen::Touch_Enable, 1.0f);
    // The 1 s wait lets the burst and the reward sound be noticed before the fade. Touches are
    // blocked for the same time, so a second tap cannot schedule the change again.
    scheduleOnce(&Main_screen::navigate, 1.0f);
}

// The steps are spread over two seconds: the press pulse is over at 0.3 s, ShareAction takes the
// picture at 1 s, and touches and the more-games button come back at 2 s.
void Main_screen::onShare() {
    demoClass::ZEMPromotion_HideMoreButton();
    unschedule(&Main_screen::show_more);
    scheduleOnce(&Main_screen::show_more, 2.0f);
    pressPulse(shareButton);
    TapSound();
    Touch_Disable();
    scheduleOnce(&Main_screen::Touch_Enable, 2.0f);
    scheduleOnce(&Main_screen::ShareAction, 1.0f);
}

void Main_screen::onEffectsSwitch() {
    TapSound();
    Touch_Disable();
    scheduleOnce(&Main_screen::Touch_Enable, 0.35f);
    pressPulse(effectsButton);
    AudioEngine* audio = AudioEngine::getInstance();
    // Picture, engine volume and global change together in each branch. init picks the picture
    // from the global alone, so a branch that missed one of them would show a state that does not
    // match the sound.
    if (effects == 1) {
        effectsButton->setTexture("Main_Screen_Mice_off.png");
        audio->setEffectsVolume(0);
        effects = 0;
    } else {
        effectsButton->setTexture("Main_Screen_Mice_on.png");
        audio->setEffectsVolume(1.0f);
        effects = 1;
    }
}

void Main_screen::onMusicSwitch() {
    TapSound();
    Touch_Disable();
    scheduleOnce(&Main_screen::Touch_Enable, 0.35f);
    pressPulse(musicButton);
    AudioEngine* audio = AudioEngine::getInstance();
    // Switching off stops the track instead of pausing it, so switching on plays it from the
    // beginning. The volume is set again to 0.5 because switching off leaves it at 0.
    if (music == 1) {
        musicButton->setTexture("Main_Screen_sound_off.png");
        audio->stopBackgroundMusic();
        audio->setBackgroundMusicVolume(0);
        music = 0;
    } else {
        musicButton->setTexture("Main_Screen_sound_on.png");
        audio->stopBackgroundMusic();
        audio->playBackgroundMusic(kMusic, true);
        audio->setBackgroundMusicVolume(0.5f);
        music = 1;
    }
}

void Main_screen::onTitle() {
    TapSound();
    // The background's actions are the title's busy mark: 4.2 s in all.
    background->runAction(Sequence::create(DelayTime::create(1.0f), SoundAction::create(kTitleVocal, 3.2f, 0), nullptr));
    // Runs beside the sequence above and ends at 2.5 s, within its 4.2 s, so it does not lengthen
    // the lock.
    background->runAction(DelayTime::create(2.5f));
    // Six steps of 0.2 s make 1.2 s, well inside the lock, so two title pulses never overlap. The
    // last step returns the title to full size.
    titleSprite->runAction(Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 0.95f),
                                            ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, 0.95f),
                                            ScaleTo::create(0.2f, 1.0f), ScaleTo::create(0.2f, 1.0f), nullptr));
}

// Shared by both characters. The idle member pointer names the timer of the tapped one, so the
// other character's random animations go on undisturbed. The caller checks the busy mark first,
// and the length of the animation sets both the new mark and the delay of the next idle pick.
void Main_screen::playTapAnimation(SkeletonNode* skeleton, const char* animation, const char* sound,
                                   void (Main_screen::*idle)()) {
    TapSound();
    const float length = GetAnimationDuration(skeleton, animation);
    // The idle timer starts again once the tap animation is over.
    unschedule(idle);
    // With a 2 s animation the next idle pick comes after 2 s and then every 5.8 s. Without the
    // restart a pick already due could cut the tap animation off.
    schedule(idle, kIdleRepeatSeconds, REPEAT_FOREVER, length);
    // Clears the old actions before the busy mark is added at the end; done later, it would remove
    // the new mark as well.
    skeleton->stopAllActions();
    skeleton->setAnimation(1, animation, false);
    AudioEngine::getInstance()->playEffect(sound);
    skeleton->runAction(DelayTime::create(length));  // the busy mark
}

void Main_screen::onNurse() {
    playTapAnimation(nurseSkeleton, "Tool_done", "tool_done.mp3", &Main_screen::rendom_aniamtion_main_nurse);
}

void Main_screen::onCharacter() {
    playTapAnimation(characterSkeleton, "Random2", "Eye_surgery_random 2.mp3",
                     &Main_screen::rendom_aniamtion_main_char);
}

void Main_screen::rendom_aniamtion_main_nurse() {
    // The two low bits give 0 to 3, so r is 1 to 4. 1 and 3 pick the idle chain and 2 and 4 the
    // happy one, an even chance for each.
    const unsigned r = (random32() & 3) + 1;
    nurseSkeleton->stopAllActions();
    if (r == 1 || r == 3) {
        nurseSkeleton->setAnimation(1, "Idle", false);
        // addAnimation queues behind the animation already on track 1, where setAnimation would
        // replace it, so the calls play in the order written.
        nurseSkeleton->addAnimation(1, "Idle_EB", false);
        nurseSkeleton->addAnimation(1, "Idle", false);
        nurseSkeleton->addAnimation(1, "Idle_EB", false);
    } else {
        nurseSkeleton->setAnimation(1, "Happy", false);
        nurseSkeleton->addAnimation(1, "Happy_EB", false);
        nurseSkeleton->addAnimation(1, "Idle", false);
    }
}

void Main_screen::rendom_aniamtion_main_char() {
    // r is 1 to 4 again, but split unevenly: 2 gives the happy chain, 1 starts with Idle, and 3
    // and 4 both start with Random, which therefore comes up half the time.
    const unsigned r = (random32() & 3) + 1;
    characterSkeleton->stopAllActions();
    if (r == 2) {
        characterSkeleton->setAnimation(1, "Happy", false);
        characterSkeleton->addAnimation(1, "Happy_EB", false);
        characterSkeleton->addAnimation(1, "Idle", false);
        return;
    }
    characterSkeleton->setAnimation(1, r == 1 ? "Idle" : "Random", false);
    characterSkeleton->addAnimation(1, "Idle_EB", false);
    characterSkeleton->addAnimation(1, "Idle", false);
    characterSkeleton->addAnimation(1, "Idle_EB", false);
}

void Main_screen::IdleEffect() {
    for (Node* node : {static_cast<Node*>(playButton), static_cast<Node*>(shareButton), static_cast<Node*>(effectsButton),
                       static_cast<Node*>(musicButton), static_cast<Node*>(titleSprite)}) {
        // Each sprite draws its own two durations, so the five do not pulse in step. The longest
        // pulse is 0.55 + 0.55 = 1.1 s, shorter than the 2 s interval, so one is over before the
        // next begins.
        const float down = idleDuration();
        const float up = idleDuration();
        node->runAction(Sequence::create(ScaleTo::create(down, 0.95f), ScaleTo::create(up, 1.0f), nullptr));
    }
}

void Main_screen::show_more() { demoClass::ZEMPromotion_ShowMoreButton(); }

// Effects are left playing so that the reward sound started in onPlay can run on into the next
// scene.
void Main_screen::navigate() { fadeToScene(this, Level_Screen::createScene, {.stopSounds = false}); }

// Draws this layer into an off-screen canvas, writes the result to a file and then opens the share
// sheet. Scale and button visibility are changed only for the drawing and restored before the file
// is written, so a failed save leaves the screen as it was.
void Main_screen::ShareAction() {
    // Free the cached pictures before the window-sized canvas is made.
    TextureCache::getInstance()->removeAllTextures();
    TextureCache::getInstance()->removeUnusedTextures();

    const Size win = Director::getInstance()->getWinSize();
    RenderTexture* canvas = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    // Returns before the scale or the buttons are touched, so there is nothing to restore.
    if (!canvas) {
        log("Share : no canvas for the screenshot");
        return;
    }
    canvas->setPosition(Vec2(win.width / 2, win.height / 2));

    // The picture shows the whole height, banner squeeze or not, and none of the buttons.
    const float squeeze = getScaleY();
    setScaleY(1.0f);
    Node* buttons[] = {shareButton, musicButton, effectsButton, playButton};
    // The same list hides and later shows the buttons, so a button added to it is covered in both
    // places. All four are normally visible, so setting them to true restores their state.
    for (Node* button : buttons) button->setVisible(false);
    canvas->begin();
    // Drawn in the layer's own terms: the banner squeeze lives on the scene above it.
    visit(canvas->getRenderer(), AffineTransform::IDENTITY);
    canvas->end();
    // Puts back the saved value instead of a constant, since the layer may have been squeezed when
    // the picture was taken.
    setScaleY(squeeze);
    for (Node* button : buttons) button->setVisible(true);

    // Open_Share_Sheet receives no path, so a changed file name would not be passed on to it from
    // here.
    const std::string path = FileUtils::getInstance()->getWritablePath() + "Image_Save.png";
    // end() has already drawn the collected nodes, so the canvas holds the picture now.
    Image* picture = canvas->newImage(true);
    if (!picture || !picture->saveToFile(path, true)) {
        // Nothing to hand over: the share sheet would open on a missing or stale file.
        log("Share : could not save the screenshot to %s", path.c_str());
        return;
    }
    demoClass::Open_Share_Sheet();
}

void Main_screen::onKeyReleased(EventKeyboard::KeyCode keyCode, Event*) {
    if (keyCode != EventKeyboard::KeyCode::KEY_BACK) return;
    log("outer");
    demoClass::getInstance();
}

void Main_screen::Tap_Sound() { AudioEngine::getInstance()->playEffect("otherbutton.mp3"); }

void Main_screen::Entry_Sound() { AudioEngine::getInstance()->playEffect(""); }

void Main_screen::update(float) {}
