// The sound player: the sound switch, music tracks, restarts and overlapping one-shots, missing
// names, the single shared player, and the synthesised sound table.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/core/Random.h"
#include "game/common/SoundButtonMechanics.h"
#include "game/common/SoundManager.h"
#include "game/common/SoundSynth.h"
#include "game/scenes/ShellInterface.h"
#include "tests/game/shell/ShellFixture.h"

using namespace engine;
using shelltest::ShellTest;

namespace {

// Every name the game plays, with whether it is music.
const std::vector<std::pair<std::string, bool>> kGameSounds = {
    {"selectSFX1", false},
    {"neg1", false},
    {"Alert", false},
    {"coinSFX", false},
    {"winSFX", false},
    {"Bell", false},
    {"PetalFound", false},
    {"FlowerCompletedBeg", false},
    {"FlowerCompleted", false},
    {"SecretFound", false},
    {"Sign", false},
    {"grassSFX1", false},
    {"grassSFX2", false},
    {"WoodSFX1", false},
    {"WoodSFX2", false},
    {"WheelClick1", false},
    {"WheelClick2", false},
    {"MechanicalAdButton", false},
    {"Music1", true},
    {"Music2", true},
};

// The fixture only describes the scene; a test builds it by calling Load, which runs the stored
// content. Until then there is no player and soundSwitch is null, so Load comes before any use of
// Player() or the switch. Preferences a test depends on have to be set or checked before that
// call.
class Sounds : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Kept as a callback because a test may load more than one scene. A second Load runs it
        // again, which adds another sound manager and points soundSwitch at the new scene's
        // button.
        content = [this] {
            shell_interface::AddSoundManager();
            GameObject* button = GameObject::Create("Sound_Button");
            button->AddComponent<UIImage>();
            soundSwitch = button->AddComponent<SoundButtonMechanics>();
            soundSwitch->soundOnImage.key = "ui/sound_on";
            soundSwitch->soundOffImage.key = "ui/sound_off";
        };
    }
    // Looks up the shared instance on each call instead of keeping a pointer, and dereferences it
    // unchecked, so a scene must be loaded.
    SoundManager& Player() { return *SoundManager::instance; }
    // The music track that is sounding now, 0 for none.
    int MusicPlaying() const { return Playing("Music1") ? 1 : Playing("Music2") ? 2 : 0; }
    SoundButtonMechanics* soundSwitch = nullptr;
};

TEST_F(Sounds, SoundIsOnWhenTheSwitchWasNeverSet) {
    // Without this guard a leftover preference could give the same result, and the default would
    // go untested.
    ASSERT_FALSE(PlayerPrefs::HasKey("UserSoundOn"));
    Load();
    EXPECT_EQ(soundSwitch->soundOn, 1);
    EXPECT_EQ(soundSwitch->GetComponent<UIImage>()->sprite.key, "ui/sound_on");
    // Compared with the player's own track number, since either track may be the one that starts.
    EXPECT_EQ(MusicPlaying(), Player().currentMusicTrack) << "music starts with the player";
    PlayNamedSound("selectSFX1");
    EXPECT_EQ(Plays("selectSFX1"), 1);
}

TEST_F(Sounds, TurningSoundOffWhileMusic2PlaysStopsItAndSilencesEverything) {
    Load();
    // Forces a known track: stop whatever began on load, then set the number, then play. The
    // number must match the sounding track because StopGameMusic picks the sound to stop from
    // currentMusicTrack; with a stale 1 there, Music2 would play on.
    Player().StopGameMusic();
    Player().currentMusicTrack = 2;
    Player().PlaySound("Music2");
    ASSERT_EQ(MusicPlaying(), 2);
    soundSwitch->SoundButtonOnClick();
    EXPECT_TRUE(Logged("SoundOff"));
    // The fallback is the opposite of the expected value, so a key that was never written fails
    // here. The check after switching back on uses 0 for the same reason.
    EXPECT_EQ(PlayerPrefs::GetInt("UserSoundOn", 1), 0);
    EXPECT_EQ(soundSwitch->soundOn, 0);
    EXPECT_EQ(soundSwitch->GetComponent<UIImage>()->sprite.key, "ui/sound_off");
    EXPECT_EQ(MusicPlaying(), 0);
    // Forgets the plays made so far, the music among them, so that the empty list below speaks
    // only of the three requests that follow.
    mixer.ClearPlays();
    PlayNamedSound("selectSFX1");
    PlayNamedOneShot("coinSFX");
    Player().StartGameMusic();
    EXPECT_TRUE(mixer.plays().empty()) << "nothing plays while sound is off";

    soundSwitch->SoundButtonOnClick();
    EXPECT_TRUE(Logged("SoundOn"));
    EXPECT_EQ(PlayerPrefs::GetInt("UserSoundOn", 0), 1);
    EXPECT_EQ(soundSwitch->GetComponent<UIImage>()->sprite.key, "ui/sound_on");
    // The record was empty a moment ago, so this one play comes from the switch itself, which
    // clicks once sound is back on.
    EXPECT_EQ(Plays("selectSFX1"), 1);
    EXPECT_EQ(Plays("coinSFX"), 0) << "plays asked for while off are not queued";
    EXPECT_EQ(MusicPlaying(), Player().currentMusicTrack);
}

TEST_F(Sounds, TurningSoundOnStartsEitherTrack) {
    Load();
    std::set<int> tracks;
    // Fixed seeds make the random choice repeatable, and forty of them leave room for both tracks
    // to turn up. Each round switches off first, so the track of the round before is stopped
    // before a new one is picked.
    for (int seed = 0; seed < 40; ++seed) {
        Random::InitState(seed);
        soundSwitch->TurnOffSound();
        soundSwitch->TurnOnSound();
        ASSERT_TRUE(Player().currentMusicTrack == 1 || Player().currentMusicTrack == 2);
        ASSERT_EQ(MusicPlaying(), Player().currentMusicTrack);
        // Adding the two answers catches a track left running from an earlier round, which the
        // check on the current track alone would miss.
        ASSERT_EQ(Playing("Music1") + Playing("Music2"), 1) << "one track at a time";
        tracks.insert(Player().currentMusicTrack);
    }
    EXPECT_EQ(tracks, (std::set<int>{1, 2}));
}

TEST_F(Sounds, OneShotsOverlapWhileAPlayedSoundRestartsItsSource) {
    Load();
    for (int i = 0; i < 3; ++i) {
        Player().PlayOneShotSound("coinSFX");
        Frames(1);
    }
    EXPECT_EQ(Plays("coinSFX"), 3);
    // The plays start one frame apart, so all three are still sounding only if a new one-shot
    // leaves the earlier ones alone.
    EXPECT_EQ(Playing("coinSFX"), 3) << "earlier plays go on";
    Player().PlaySound("selectSFX1");
    Frames(1);
    Player().PlaySound("selectSFX1");
    EXPECT_EQ(Plays("selectSFX1"), 2);
    EXPECT_EQ(Playing("selectSFX1"), 1) << "the second play restarted the one source";
    // The latest recorded play must carry the volume set in the player's table.
    EXPECT_EQ(mixer.plays().back().volume, Player().Find("selectSFX1")->volume);
}

TEST_F(Sounds, MissingSoundIsAWarningAndPlaysNothing) {
    Load();
    // Removes the music's start from the record, which would otherwise make the final emptiness
    // check fail.
    mixer.ClearPlays();
    Player().PlaySound("Trumpet");
    Player().PlayOneShotSound("Tuba");
    EXPECT_TRUE(LoggedWarning("Sound: Trumpet not found!"));
    EXPECT_TRUE(LoggedWarning("Sound: Tuba not found!"));
    EXPECT_TRUE(mixer.plays().empty());
    // Music that is missing from the table cannot be stopped either.
    Player().sounds.erase(Player().sounds.begin() + static_cast<long>(Player().sounds.size()) - 1);
    // Points the player at the entry just erased, the last of the table, so that stopping the
    // music has to look up a missing name.
    Player().currentMusicTrack = 2;
    Player().StopGameMusic();
    EXPECT_TRUE(LoggedWarning("Sound: Music2 not found!"));
}

TEST_F(Sounds, SecondPlayerFromTheNextSceneIsRemovedAndTheMusicGoesOn) {
    Load();
    SoundManager* first = SoundManager::instance;
    const int track = first->currentMusicTrack;
    const int musicPlays = Plays("Music1") + Plays("Music2");
    // Counting starts, not just what sounds now, is what reveals a restart: a track begun again
    // would still be playing, but the count would be 2.
    ASSERT_EQ(musicPlays, 1);
    Load("Second");
    // Gives the removal of the second player time to take effect before the players are counted.
    Frames(2);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(FindObjectsOfType<SoundManager>(true).size(), 1u);
    EXPECT_EQ(Plays("Music1") + Plays("Music2"), musicPlays) << "the music was not restarted";
    EXPECT_EQ(MusicPlaying(), track);
    // One source per sound. Had the second player added its own to the surviving object, there
    // would be 40 instead of 20.
    EXPECT_EQ(first->gameObject()->GetComponents<AudioSource>().size(), kGameSounds.size());
}

TEST(SoundTable, EveryNamedSoundIsSynthesisedShortOrLoopingAndDistinct) {
    const std::vector<Sound> table = shell_interface::GameSoundTable();
    // Equal sizes, together with finding each name below, rule out extra and doubled entries in
    // the table.
    ASSERT_EQ(table.size(), kGameSounds.size());
    std::set<std::vector<float>> distinct;
    for (const auto& [name, music] : kGameSounds) {
        auto it = std::find_if(table.begin(), table.end(),
                               [&](const Sound& s) { return s.name == name; });
        ASSERT_NE(it, table.end()) << name;
        ASSERT_TRUE(it->clip) << name;
        EXPECT_EQ(it->clip->name(), name);
        EXPECT_EQ(it->loop, music) << name;
        if (music) {
            EXPECT_GT(it->clip->length(), 8.0f) << name;
        } else {
            EXPECT_GT(it->clip->length(), 0.02f) << name;
            EXPECT_LT(it->clip->length(), 2.0f) << name;
        }
        float peak = 0;
        for (float s : it->clip->samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f) << name << " is audible";
        EXPECT_LE(peak, 1.0f) << name << " does not clip";
        // The set compares whole sample lists, so two names with identical sound collapse into one
        // entry and the count after the loop falls short.
        distinct.insert(it->clip->samples());
        EXPECT_EQ(SoundSynth::Clip(name), it->clip) << "clips are made once and shared";
    }
    EXPECT_EQ(distinct.size(), kGameSounds.size()) << "no two sounds are the same";
}

TEST(SoundTable, MusicLoopsWithoutASeam) {
    for (const char* name : {"Music1", "Music2"}) {
        const auto& s = SoundSynth::Clip(name)->samples();
        ASSERT_GT(s.size(), 100u);
        // The step from the last sample back to the first is no bigger than the steps inside.
        float largest = 0;
        // Starts at 1 because each sample is compared with the one before it. The largest such
        // jump is the yardstick for the jump at the loop point: if it is 0.1, a track ending on
        // 0.05 and starting on 0 passes, while one ending on 0.3 fails.
        for (size_t i = 1; i < s.size(); ++i)
            largest = std::max(largest, std::abs(s[i] - s[i - 1]));
        EXPECT_LE(std::abs(s.front() - s.back()), largest) << name;
    }
}

}  // namespace
