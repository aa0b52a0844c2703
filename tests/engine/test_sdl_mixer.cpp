// Tests of the SDL mixer behind the audio interface: sample conversion and voices on the
// dummy audio device, which mixes without a sound card.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/sdl/SdlMixer.h"

namespace engine::sdl {
namespace {

TEST(MixerSamples, PitchResamplesAndEveryChannelGetsTheMonoSample) {
    std::vector<float> ramp = {0, 0.25f, 0.5f, 0.75f, 1};
    // Two output channels make each of the five frames a left and right pair, so frame n sits at
    // indexes 2n and 2n + 1.
    auto same = ConvertSamples(ramp, 100, 1, 100, 2);
    ASSERT_EQ(same.size(), 10u);
    EXPECT_EQ(same[2], same[3]);  // left and right of frame 1
    EXPECT_EQ(same[2], static_cast<Sint16>(std::lround(0.25 * 32767)));
    EXPECT_EQ(same[8], 32767);
    // Twice as fast: every other sample; twice the device rate: one between each pair.
    EXPECT_EQ(ConvertSamples(ramp, 100, 2, 100, 1).size(), 3u);
    // Each output step is now half a source sample. The five samples have four gaps, giving 5 + 4
    // = 9, and index 1 falls midway between 0 and 0.25.
    auto doubled = ConvertSamples(ramp, 100, 1, 200, 1);
    ASSERT_EQ(doubled.size(), 9u);
    EXPECT_EQ(doubled[1], static_cast<Sint16>(std::lround(0.125 * 32767)));
}

TEST(MixerSamples, LoudSamplesClipAndNonsenseGivesNothing) {
    // Clipping is symmetric: -3 becomes -32767, not the -32768 that a Sint16 could hold.
    auto clipped = ConvertSamples({2.0f, -3.0f}, 10, 1, 10, 1);
    EXPECT_EQ(clipped, (std::vector<Sint16>{32767, -32767}));
    EXPECT_TRUE(ConvertSamples({}, 10, 1, 10, 1).empty());
    EXPECT_TRUE(ConvertSamples({0.5f}, 0, 1, 10, 1).empty());
    EXPECT_TRUE(ConvertSamples({0.5f}, 10, 0, 10, 1).empty());
    EXPECT_TRUE(ConvertSamples({0.5f}, 10, -1, 10, 2).empty());
}

class DummyDevice : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before Open, since SDL picks its audio driver when the audio subsystem starts.
        // The final 1 replaces a value already set.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        // A skip raised in SetUp also keeps the test body from running, so no test uses an
        // unopened mixer.
        if (!mixer_.Open(&error)) GTEST_SKIP() << "no dummy audio driver: " << error;
    }
    AudioClipRef Tone(float seconds) {
        std::vector<float> s(static_cast<size_t>(22050 * seconds), 0.2f);
        return AudioClip::Create("tone", 22050, s);
    }
    SdlMixer mixer_;
};

TEST_F(DummyDevice, VoicesPlayUntilStoppedAndIdsAreNeverReused) {
    VoiceId a = mixer_.Play(Tone(2), 1, 1, false, false);
    VoiceId b = mixer_.Play(Tone(2), 0.5f, 1, true, true);
    ASSERT_NE(a, 0u);
    ASSERT_NE(b, 0u);
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer_.IsPlaying(a));
    EXPECT_TRUE(mixer_.IsPlaying(b));
    mixer_.Stop(a);
    EXPECT_FALSE(mixer_.IsPlaying(a));
    EXPECT_TRUE(mixer_.IsPlaying(b));
    VoiceId c = mixer_.Play(Tone(2), 1, 1.5f, false, false);  // may take a's channel
    EXPECT_NE(c, a);
    // Even if c now plays on the channel a had, the old id must not report c's sound as its own.
    EXPECT_FALSE(mixer_.IsPlaying(a));
    mixer_.SetMasterMute(true);
    EXPECT_TRUE(mixer_.IsPlaying(b));  // muted, still playing
    mixer_.Stop(b);
    mixer_.Stop(c);
    EXPECT_FALSE(mixer_.IsPlaying(b));
    // 0 is what Play returns when it starts nothing, so it must never count as a playing voice.
    EXPECT_FALSE(mixer_.IsPlaying(0));
}

TEST_F(DummyDevice, ClipsThatCannotSoundGetNoVoice) {
    EXPECT_EQ(mixer_.Play(nullptr, 1, 1, false, false), 0u);
    EXPECT_EQ(mixer_.Play(AudioClip::Create("empty", 22050, {}), 1, 1, false, false), 0u);
    EXPECT_EQ(mixer_.Play(Tone(1), 1, 0, false, false), 0u);
}

TEST_F(DummyDevice, WhenEveryChannelIsBusyANewSoundIsDropped) {
    auto tone = Tone(2);
    // One clip is shared by all the voices. The assertion ends the test at the first refusal, so
    // the last Play runs only once kChannels voices have started.
    for (int i = 0; i < SdlMixer::kChannels; ++i)
        ASSERT_NE(mixer_.Play(tone, 1, 1, true, true), 0u);
    EXPECT_EQ(mixer_.Play(tone, 1, 1, false, true), 0u);
}

}  // namespace
}  // namespace engine::sdl
