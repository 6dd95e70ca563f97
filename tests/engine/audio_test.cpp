#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "audio/AudioEngine.h"
#include "io/FileUtils.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::AudioEvent;
using engine::AudioEventKind;

namespace {

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "mc-audio-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        for (const char* name : {"main music.mp3", "Open the mouth .mp3", "tap.mp3", "Laser Gun.mp3", "water pour.wav"})
            std::ofstream(dir / name) << "sound";
        files->reset();
        files->setSearchPaths({dir.string()});
        audio->reset();
        audio->setClock([this] { return clock; });
    }
    void TearDown() override {
        audio->reset();
        files->reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    fs::path dir;
    double clock = 0;
    AudioEngine* audio = AudioEngine::getInstance();
    engine::FileUtils* files = engine::FileUtils::getInstance();
};

TEST_F(AudioTest, EffectIdsStartAtOneAndIncrease) {
    EXPECT_EQ(audio->playEffect("tap.mp3"), 1u);
    EXPECT_EQ(audio->playEffect("Open the mouth .mp3"), 2u);
    audio->stopAllEffects();
    EXPECT_EQ(audio->playEffect("tap.mp3"), 3u);  // ids are never reused
    audio->reset();
    EXPECT_EQ(audio->playEffect("tap.mp3"), 1u);
}

TEST_F(AudioTest, EveryCallIsRecordedWithTheClockAndHeardByTheListener) {
    std::vector<AudioEventKind> heard;
    audio->setListener([&](const AudioEvent& e) { heard.push_back(e.kind); });
    clock = 1.5;
    audio->playBackgroundMusic("main music.mp3", true);
    audio->setBackgroundMusicVolume(0.5f);
    clock = 2.25;
    unsigned id = audio->playEffect("Laser Gun.mp3", true, 1.0f, 0.0f, 1.0f);
    audio->stopEffect(id);

    const auto& events = audio->events();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, AudioEventKind::PlayMusic);
    EXPECT_EQ(events[0].file, "main music.mp3");
    EXPECT_TRUE(events[0].loop);
    EXPECT_EQ(events[0].time, 1.5);
    EXPECT_EQ(events[1].kind, AudioEventKind::MusicVolume);
    EXPECT_EQ(events[1].volume, 0.5f);
    EXPECT_EQ(events[2].kind, AudioEventKind::PlayEffect);
    EXPECT_EQ(events[2].id, id);
    EXPECT_TRUE(events[2].loop);
    EXPECT_EQ(events[2].time, 2.25);
    EXPECT_EQ(events[3].kind, AudioEventKind::StopEffect);
    EXPECT_EQ(events[3].file, "Laser Gun.mp3");
    EXPECT_EQ(heard.size(), 4u);
    EXPECT_STREQ(AudioEngine::kindName(events[3].kind), "stopEffect");
}

TEST_F(AudioTest, AnEmptyNameSoundsNothingAndFailsNothing) {
    EXPECT_EQ(audio->playEffect(""), 0u);
    audio->playBackgroundMusic("", true);
    EXPECT_TRUE(audio->events().empty());
    EXPECT_TRUE(audio->playingEffects().empty());
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(files->missingAssets().empty());
    EXPECT_EQ(audio->playEffect("tap.mp3"), 1u);  // the empty play used no id
}

TEST_F(AudioTest, StoppingStaleOrZeroIdsIsHarmless) {
    unsigned a = audio->playEffect("tap.mp3");
    unsigned b = audio->playEffect("tap.mp3", true);
    audio->stopEffect(a);
    audio->stopEffect(a);
    audio->stopEffect(0);
    audio->stopEffect(999);
    EXPECT_EQ(audio->playingEffects(), std::vector<unsigned>{b});
    EXPECT_EQ(audio->events().back().file, "");  // a stale stop names no sound
}

TEST_F(AudioTest, LoopsPlayUntilStoppedAndOneShotsUntilTheirKnownLengthRunsOut) {
    audio->setClipLength("tap.mp3", 0.5);
    audio->setClipLength("Laser Gun.mp3", 0.5);
    unsigned shot = audio->playEffect("tap.mp3");
    unsigned loop = audio->playEffect("Laser Gun.mp3", true);
    unsigned unknown = audio->playEffect("Open the mouth .mp3");
    clock = 0.49;
    EXPECT_TRUE(audio->isEffectPlaying(shot));
    clock = 0.5;
    EXPECT_FALSE(audio->isEffectPlaying(shot));
    clock = 100;
    EXPECT_TRUE(audio->isEffectPlaying(loop));
    EXPECT_TRUE(audio->isEffectPlaying(unknown)) << "no known length: plays until stopped";
    audio->stopAllEffects();
    EXPECT_TRUE(audio->playingEffects().empty());
}

TEST_F(AudioTest, PausedTimeDoesNotCountAndResumeRestartsOnlyPausedEffects) {
    audio->setClipLength("tap.mp3", 1.0);
    unsigned first = audio->playEffect("tap.mp3");
    clock = 0.6;
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(first));
    EXPECT_TRUE(audio->isEffectPlaying(first));
    unsigned during = audio->playEffect("tap.mp3");  // started while the others are paused
    EXPECT_FALSE(audio->isEffectPaused(during));
    clock = 5.0;
    EXPECT_TRUE(audio->isEffectPlaying(first)) << "0.6 s played, frozen while paused";
    EXPECT_FALSE(audio->isEffectPlaying(during));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(first));
    clock = 5.39;
    EXPECT_TRUE(audio->isEffectPlaying(first));
    clock = 5.41;
    EXPECT_FALSE(audio->isEffectPlaying(first));
}

TEST_F(AudioTest, MutedMusicKeepsPlayingAndVolumesClamp) {
    audio->playBackgroundMusic("main music.mp3", true);
    audio->setBackgroundMusicVolume(0);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->currentBackgroundMusic(), "main music.mp3");
    audio->setBackgroundMusicVolume(7);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    audio->setEffectsVolume(-1);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    unsigned id = audio->playEffect("tap.mp3");
    EXPECT_TRUE(audio->isEffectPlaying(id)) << "a muted effect still plays";
    EXPECT_EQ(audio->events().back().volume, 0.0f);

    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("main music.mp3", true);  // starts again from the beginning
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioTest, MissingSoundsAreReportedOnEveryPlayAndStillGetAnId) {
    unsigned id = audio->playEffect("Now take some drops of antiseptic .mp3");
    EXPECT_EQ(id, 1u);
    audio->playEffect("Now take some drops of antiseptic .mp3");
    audio->playBackgroundMusic("absent music.mp3", true);
    audio->playEffect("water pour.wav");
    EXPECT_EQ(files->missingAssets(),
              (std::vector<std::string>{"Now take some drops of antiseptic .mp3", "Now take some drops of antiseptic .mp3",
                                        "absent music.mp3"}));
    EXPECT_TRUE(audio->isEffectPlaying(id));
}

}  // namespace
