// Audio sources on the recording mixer: restarts, overlapping one-shots, stop, loop, mute, volume.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/NullMixer.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"

using namespace engine;

namespace {

// A clip of `seconds` at 100 samples a second.
AudioClipRef Clip(const std::string& name, float seconds) {
    // The samples are all zero, since only the length matters to these tests: 0.5 seconds gives 50
    // samples.
    return AudioClip::Create(name, 100, std::vector<float>(static_cast<size_t>(seconds * 100)));
}

// Puts one source with a half-second clip on a recording mixer. Sounds run out only as Frames
// steps the engine, so a test decides exactly how far each one has played.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        Audio::SetMixer(&mixer);
        source = GameObject::Create("sound")->AddComponent<AudioSource>();
        // The clip is set after AddComponent, so the source has nothing to play when it awakes and
        // each test starts with an empty record.
        source->clip = Clip("selectSFX1", 0.5f);
    }
    void TearDown() override { Audio::SetMixer(nullptr); }
    void Frames(int n) {
        // Each frame is 0.1 seconds, so the fixture's clip lasts five frames.
        for (int i = 0; i < n; ++i) engine.RunFrame(0.1);
    }

    // Members are destroyed in reverse order of declaration, so the mixer has to stay above the
    // engine.
    NullMixer mixer;  // outlives the engine, whose sources stop their voices as they go
    Engine engine;
    AudioSource* source = nullptr;
};

TEST(AudioClip, LengthIsSamplesOverRate) {
    EXPECT_FLOAT_EQ(Clip("a", 1.5f)->length(), 1.5f);
    // A rate of zero gives length 0 instead of a division by zero.
    EXPECT_EQ(AudioClip::Create("silent", 0, {0.1f, 0.2f})->length(), 0);
}

TEST(AudioClip, ADeferredClipMakesItsSamplesOnceWhenFirstReadFromAnyThread) {
    // Atomic because the first read, and with it the making, may happen on any of the reader
    // threads.
    std::atomic<int> makes{0};
    auto clip = AudioClip::CreateDeferred("long", 4, [&makes] {
        ++makes;
        return std::vector<float>{0.5f, -0.5f, 0.25f, 0, 1, 1, 1, 1};
    });
    EXPECT_EQ(clip->name(), "long");
    EXPECT_EQ(makes, 0) << "nothing is made before it is read";
    std::vector<std::thread> readers;
    for (int i = 0; i < 4; ++i)
        readers.emplace_back([&clip] { EXPECT_EQ(clip->sampleCount(), 8); });
    for (std::thread& t : readers) t.join();
    EXPECT_EQ(makes, 1);
    // 8 samples at 4 a second make 2 seconds.
    EXPECT_FLOAT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->samples()[1], -0.5f);
    EXPECT_EQ(makes, 1);
}

TEST_F(AudioTest, PlayRestartsTheSourcesOneVoice) {
    source->Play();
    Frames(2);
    source->Play();
    // plays() keeps every play, ended ones too, while PlayingClipNames() lists only what still
    // sounds.
    ASSERT_EQ(mixer.plays().size(), 2u);
    EXPECT_EQ(mixer.PlayingClipNames(), (std::vector<std::string>{"selectSFX1"}));
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(mixer.IsPlaying(mixer.plays()[0].voice));
    // The restarted clip runs its whole length from the second play.
    Frames(4);
    // 0.6 seconds after the first play but 0.4 after the second, so only a real restart is still
    // playing here. Two more frames pass the clip's 0.5 seconds.
    EXPECT_TRUE(source->isPlaying());
    Frames(2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheClip) {
    source->Play();
    auto coin = Clip("coinSFX", 1);
    source->PlayOneShot(coin);
    Frames(1);
    source->PlayOneShot(coin, 0.5f);
    source->PlayOneShot(coin);
    EXPECT_EQ(mixer.PlayingClipNames(),
              (std::vector<std::string>{"selectSFX1", "coinSFX", "coinSFX", "coinSFX"}));
    EXPECT_EQ(mixer.CountPlays("coinSFX"), 3);
    EXPECT_TRUE(mixer.plays()[1].oneShot);
    EXPECT_FALSE(mixer.plays()[0].oneShot);
    EXPECT_FLOAT_EQ(mixer.plays()[2].volume, 0.5f);

    // Seven frames in all: the first one-shot is at 0.7 of its 1 second and the other two are at
    // 0.6.
    Frames(6);  // the clip (0.5 s) is over; the one-shots are not
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(mixer.PlayingClipNames().size(), 3u);
}

TEST_F(AudioTest, StopEndsTheClipAndTheOneShots) {
    // A looping clip does not end by itself, and no frame runs in this test, so the silence can
    // only come from Stop.
    source->loop = true;
    source->Play();
    source->PlayOneShot(Clip("coinSFX", 1));
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(mixer.PlayingClipNames().empty());
}

TEST_F(AudioTest, LoopingClipPlaysUntilStoppedAndPitchChangesTheLength) {
    source->loop = true;
    source->Play();
    // 5 seconds, ten times the clip's length.
    Frames(50);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_TRUE(mixer.plays().back().loop);

    source->loop = false;
    source->pitch = 2;  // twice as fast: 0.25 s
    source->Play();
    EXPECT_FLOAT_EQ(mixer.plays().back().pitch, 2);
    // 0.2 seconds is still short of 0.25; the next frame, at 0.3, is past it.
    Frames(2);
    EXPECT_TRUE(source->isPlaying());
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, MuteAndVolumeReachSoundsAlreadyPlaying) {
    source->volume = 0.8f;
    source->mute = true;
    source->Play();
    source->PlayOneShot(Clip("Bell", 1), 0.5f);
    EXPECT_EQ(mixer.plays()[0].volume, 0);  // muted sounds still play, silently
    EXPECT_EQ(mixer.plays()[1].volume, 0);
    EXPECT_TRUE(source->isPlaying());

    source->mute = false;
    // Changed settings are read back after a frame has carried them to the voices. The one-shot
    // keeps its own scale under the source's volume: 0.5 * 0.8 = 0.4.
    Frames(1);
    EXPECT_FLOAT_EQ(*mixer.VoiceVolume(mixer.plays()[0].voice), 0.8f);
    EXPECT_FLOAT_EQ(*mixer.VoiceVolume(mixer.plays()[1].voice), 0.4f);
    source->volume = 0.25f;
    Frames(1);
    EXPECT_FLOAT_EQ(*mixer.VoiceVolume(mixer.plays()[0].voice), 0.25f);
}

TEST_F(AudioTest, DisabledOrDestroyedSourceFallsSilent) {
    source->loop = true;
    source->Play();
    source->SetEnabled(false);
    EXPECT_TRUE(mixer.PlayingClipNames().empty());
    // Empties the captured log so that the message found below must come from this Play.
    Debug::ClearCaptured();
    source->Play();
    EXPECT_TRUE(Debug::Contains("Can not play a disabled audio source"));
    // The refused Play never reached the mixer; the one entry is from before the source was
    // disabled.
    EXPECT_EQ(mixer.plays().size(), 1u);

    source->SetEnabled(true);
    source->Play();
    // The clip loops, so it would still be sounding after the frame if destroying its object did
    // not stop it.
    Destroy(source->gameObject());
    Frames(1);
    EXPECT_TRUE(mixer.PlayingClipNames().empty());
}

TEST_F(AudioTest, PlayOnAwakePlaysTheClipWhenTheSourceIsBuilt) {
    Prefab music{"Music", [](GameObject& root) {
                     auto* s = root.AddComponent<AudioSource>();
                     // The clip is set inside the prefab's build function, early enough for the
                     // source to find it when it awakes, unlike in the fixture.
                     s->clip = Clip("Music1", 60);
                     s->loop = true;
                 }};
    GameObject* made = Instantiate(music, nullptr);
    EXPECT_TRUE(made->GetComponent<AudioSource>()->isPlaying());
    EXPECT_EQ(mixer.CountPlays("Music1"), 1);
    EXPECT_EQ(mixer.CountPlays("selectSFX1"), 0);  // the fixture's source had no clip on awake
}

TEST_F(AudioTest, WithoutAMixerSourcesAreSilent) {
    {
        // Takes the fixture mixer's place and is destroyed at the end of the block while still
        // installed.
        NullMixer passing;
        Audio::SetMixer(&passing);
    }
    EXPECT_EQ(Audio::mixer(), nullptr);  // a destroyed mixer uninstalls itself
    source->Play();
    source->PlayOneShot(Clip("coinSFX", 1));
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
    // The fixture's mixer is still alive but must not be picked up again, so nothing is recorded
    // on it.
    EXPECT_TRUE(mixer.plays().empty());
}

}  // namespace
