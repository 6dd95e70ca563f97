/*
 * Drives the shared audio engine through plays, stops, pauses and volume changes, and checks the
 * ids, recorded events and playing state that result. The fixture fills a temporary directory with
 * placeholder sounds, points the file lookup at it and hands the engine a clock that moves only
 * when a test assigns to it. Nothing here sleeps: a test sets the clock, starts a sound, moves the
 * clock on and asks whether the sound still plays. Since the engine and the file lookup are
 * process-wide, both are reset before and after each test.
 */
#include <gtest/gtest.h>
#include <sndfile.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "audio/AudioEngine.h"
#include "io/FileUtils.h"

namespace fs = std::filesystem;
using engine::AudioEngine;
using engine::AudioEvent;
using engine::AudioEventKind;

namespace {

class AudioTest : public ::testing::Test {
protected:
    // The file lookup is reset before its search path is set, and the engine before its clock, so
    // that neither reset can undo the setup.
    void SetUp() override {
        // mkdtemp overwrites the six X characters in place, so the path has to be a writable
        // string that ends in them.
        std::string pattern = (fs::temp_directory_path() / "mc-audio-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        // Each file holds just the text "sound". It can be found by name but has no readable
        // length, so a one-shot of it plays until stopped unless a test sets a length.
        for (const char* name : {"main music.mp3", "Open the mouth .mp3", "tap.mp3", "Laser Gun.mp3", "water pour.wav"})
            std::ofstream(dir / name) << "sound";
        files->reset();
        files->setSearchPaths({dir.string()});
        audio->reset();
        // The lambda reads the member through this, so later assignments to clock take effect at
        // once. The engine outlives the fixture, so the callback must not be called after the test
        // object is gone.
        audio->setClock([this] { return clock; });
    }
    void TearDown() override {
        audio->reset();
        files->reset();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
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
    // A reset, unlike stopAllEffects, sends the id counter back to one.
    audio->reset();
    EXPECT_EQ(audio->playEffect("tap.mp3"), 1u);
}

TEST_F(AudioTest, EveryCallIsRecordedWithTheClockAndHeardByTheListener) {
    std::vector<AudioEventKind> heard;
    // The listener holds a reference to the local vector, so it may be called only while this test
    // body runs.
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
    // The stop was given only an id; the engine looks up the file that id was playing and records
    // its name.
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
    // An empty name counts as no request at all, so it is not reported as a missing asset either.
    EXPECT_TRUE(files->missingAssets().empty());
    EXPECT_EQ(audio->playEffect("tap.mp3"), 1u);  // the empty play used no id
}

TEST_F(AudioTest, StoppingStaleOrZeroIdsIsHarmless) {
    unsigned a = audio->playEffect("tap.mp3");
    unsigned b = audio->playEffect("tap.mp3", true);
    audio->stopEffect(a);
    // The second stop of the same id, the zero and the number that was never handed out must all
    // leave b alone.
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
    // The shot started at 0 with a length of 0.5, so it plays at 0.49 and has ended at exactly
    // 0.5: the end point is not part of the playing time.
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
    // By the pause the first effect has played 0.6 of its 1.0 seconds, which leaves 0.4 for after
    // the resume.
    clock = 0.6;
    audio->pauseAllEffects();
    EXPECT_TRUE(audio->isEffectPaused(first));
    EXPECT_TRUE(audio->isEffectPlaying(first));
    unsigned during = audio->playEffect("tap.mp3");  // started while the others are paused
    EXPECT_FALSE(audio->isEffectPaused(during));
    clock = 5.0;
    EXPECT_TRUE(audio->isEffectPlaying(first)) << "0.6 s played, frozen while paused";
    // This one was never paused: started at 0.6, it ran out at 1.6, well before 5.0.
    EXPECT_FALSE(audio->isEffectPlaying(during));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(first));
    // Resumed at 5.0 with 0.4 seconds left, the first effect ends at about 5.4. The two checks sit
    // 0.01 either side, which avoids depending on rounding.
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
    // Volumes are held between 0 and 1, so 7 is stored as 1 and the -1 below as 0.
    audio->setBackgroundMusicVolume(7);
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);
    audio->setEffectsVolume(-1);
    EXPECT_EQ(audio->getEffectsVolume(), 0.0f);
    unsigned id = audio->playEffect("tap.mp3");
    EXPECT_TRUE(audio->isEffectPlaying(id)) << "a muted effect still plays";
    // The play event carries the effects volume in force, here the clamped zero.
    EXPECT_EQ(audio->events().back().volume, 0.0f);

    audio->pauseBackgroundMusic();
    // A pause, unlike a volume of zero, makes the music count as not playing.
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
    // The list keeps play order and repeats, so two plays of one absent file give two entries. The
    // sound that exists, "water pour.wav", adds none.
    EXPECT_EQ(files->missingAssets(),
              (std::vector<std::string>{"Now take some drops of antiseptic .mp3", "Now take some drops of antiseptic .mp3",
                                        "absent music.mp3"}));
    EXPECT_TRUE(audio->isEffectPlaying(id));
}

// `seconds` of 8 kHz mono 16-bit silence, through libsndfile (WAV or OGG Vorbis).
void writeSilence(const fs::path& path, int format, double seconds) {
    // The info struct starts zeroed because libsndfile reads the rate, channels and format from it
    // when a file is opened for writing.
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // ASSERT_NE returns from the function it stands in, so this helper has to return void, and a
    // failure here does not by itself stop the calling test.
    ASSERT_NE(file, nullptr) << sf_strerror(nullptr);
    // The sample count is seconds times the rate: 0.25 seconds gives 2,000 samples.
    std::vector<short> samples(static_cast<std::size_t>(seconds * 8000), 0);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing completes the file on disk, which must happen before the engine reads its length.
    sf_close(file);
}

// Four MPEG-1 layer III frames of 1,152 samples at 44.1 kHz, as the pack's stand-ins are made.
std::string silentMp3() {
    // A std::string carries its own size, so the zero bytes in the frame survive both the joining
    // and the streaming to disk.
    std::string frame(104, '\0');
    frame[0] = static_cast<char>(0xff), frame[1] = static_cast<char>(0xfb);
    frame[2] = static_cast<char>(0x10), frame[3] = static_cast<char>(0xc4);
    return frame + frame + frame + frame;
}

TEST_F(AudioTest, OneShotsEndWhenTheLengthTheirFileTellsHasRun) {
    writeSilence(dir / "short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.25);
    writeSilence(dir / "voice.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 0.5);
    // This replaces the placeholder from SetUp before the engine has looked at the length of
    // tap.mp3; a length already read would be kept.
    std::ofstream(dir / "tap.mp3", std::ios::binary) << silentMp3();
    const struct {
        const char* file;
        double seconds;
    } cases[] = {{"short.wav", 0.25}, {"voice.ogg", 0.5}, {"tap.mp3", 4 * 1152 / 44100.0}};
    // The MP3 case expects 4 * 1152 / 44100, about 0.1045 seconds. Each sound starts at 10 and is
    // checked 0.01 seconds before and after its end, a margin wider than the 0.001 allowed on the
    // length itself.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_NEAR(audio->clipLength(c.file), c.seconds, 1e-3);
        clock = 10;
        unsigned shot = audio->playEffect(c.file);
        unsigned loop = audio->playEffect(c.file, true);
        clock = 10 + c.seconds - 0.01;
        EXPECT_TRUE(audio->isEffectPlaying(shot));
        clock = 10 + c.seconds + 0.01;
        EXPECT_FALSE(audio->isEffectPlaying(shot));
        EXPECT_TRUE(audio->isEffectPlaying(loop)) << "a loop plays until stopped";
        audio->stopAllEffects();
    }
    // No length to read (not a sound, or absent): plays until stopped, as before.
    unsigned unreadable = audio->playEffect("Open the mouth .mp3");
    unsigned absent = audio->playEffect("absent.wav");
    // A negative length stands for "not known", which keeps it apart from a real length of zero.
    EXPECT_LT(audio->clipLength("Open the mouth .mp3"), 0);
    clock = 1000;
    EXPECT_TRUE(audio->isEffectPlaying(unreadable));
    EXPECT_TRUE(audio->isEffectPlaying(absent));
}

TEST_F(AudioTest, ALengthIsReadOncePerFileAndASetLengthWins) {
    writeSilence(dir / "water pour.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.25);
    unsigned first = audio->playEffect("water pour.wav");
    // The file now lasts 2 seconds, but the 0.25 read at the first play stays in use. The second
    // play, started at 1, therefore ends at 1.25 and is over by 1.3, where a fresh read would have
    // kept it going until 3.
    writeSilence(dir / "water pour.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2.0);
    clock = 1;
    EXPECT_FALSE(audio->isEffectPlaying(first));
    unsigned second = audio->playEffect("water pour.wav");
    clock = 1.3;
    EXPECT_FALSE(audio->isEffectPlaying(second)) << "the length read first holds for the run";
    audio->setClipLength("water pour.wav", 5);
    unsigned third = audio->playEffect("water pour.wav");
    // Started at 1.3 with the set length of 5, the third play lasts until 6.3.
    clock = 6.2;
    EXPECT_TRUE(audio->isEffectPlaying(third));
}

TEST_F(AudioTest, ManyTapsOfAShortSoundKeepThePlayingSetSmall) {
    writeSilence(dir / "tap.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0.1);
    for (int tap = 0; tap < 5000; ++tap) {
        // Sixty taps a second of a 0.1 second sound overlap about six at a time. The limit of 7
        // leaves room for a tap that rounding puts right on its end.
        clock = tap / 60.0;
        audio->playEffect("tap.wav");
    }
    EXPECT_LE(audio->playingEffects().size(), 7u);
    EXPECT_EQ(audio->playEffect("tap.wav"), 5001u);
}

}  // namespace
