// Player progress in the cloud: the game-data string of the local data, the upload with the
// statistics, the download with its sync rule, and the install of a downloaded string.
#include <algorithm>
#include <climits>
#include <nlohmann/json.hpp>
#include <variant>

#include "backend/Protocol.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"
#include "engine/core/PlayerPrefs.h"
#include "game/common/BackendClient.h"
#include "game/profile/GameDataControl.h"
#include "game/profile/GameDataString.h"
#include "game/profile/PlayTimerMechanics.h"

using namespace engine;

// Moves the player's progress between the local record and the back end as one string. Pausing or
// quitting uploads a string built from the record, the play timer and the preferences, together
// with the statistics. A download is either installed as it comes or first compared with the local
// string, and both ways end in LoadStringIntoGameData, which checks the string whole before it
// changes anything. Nothing is sent or fetched until loggedInBackend is set and hands over a
// client.
void (*GameDataControl::themesReplaced)() = nullptr;
// Null until other code sets it, so it is reached through LoggedInBackend, which tests it first.
// The upload passes a null player id, so the function set here must accept one.
BackendClient* (*GameDataControl::loggedInBackend)(std::string*, std::string*) = nullptr;

namespace {

// The wire names come from the protocol the back end speaks.
using backend::protocol::kGameDataKey;
using backend::protocol::kUploadFunction;
constexpr const char* kUserNameKey = "USERNAME";
constexpr const char* kTimerKey = "_timer";
constexpr const char* kTimerStandby = "Standby";
constexpr const char* kTimePlayedKey = "timePlayed";
constexpr const char* kMainMenuTutorialKey = "MainMenuTutorial";
constexpr const char* kFirstTutorialKey = "FirstTutorialComplete";

// The clamp runs on 64 bits before the cast, so a time past INT_MAX becomes INT_MAX and a negative
// one 0. ReadGameDataString refuses a minus sign, so a negative time would make the uploaded
// string unreadable.
int WholeSeconds(double seconds) {
    return static_cast<int>(std::clamp<long long>(RoundToEven(seconds), 0, INT_MAX));
}

// Any non-zero preference counts as 1: a stored 12 would otherwise put two characters into field
// 8, where the reader expects one digit per flag.
int Flag(const char* key) {
    return PlayerPrefs::GetInt(key, 0) != 0 ? 1 : 0;
}

// Field `index` of a split string as a number; -1 when it is not one (a local string always
// is one; a downloaded one has been checked before it gets here).
long long FieldNumber(const std::vector<std::string>& fields, int index) {
    if (index >= static_cast<int>(fields.size())) return -1;
    const std::string& f = fields[static_cast<size_t>(index)];
    // Eighteen digits fit a long long, so stoll cannot throw out of range here.
    if (f.empty() || f.size() > 18 ||
        !std::all_of(f.begin(), f.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return std::stoll(f);
}

// The themes travel after the user name, so a string without the name leaves them alone.
bool IsThemes(const RecordField& field) {
    return field.member == RecordMember(&PlayerRecord::themes);
}

// The controller's client once a login has given it a session, else nullptr and the reason.
BackendClient* LoggedInBackend(std::string* playerId, std::string* why) {
    if (!GameDataControl::loggedInBackend) {
        *why = "there is no account controller";
        return nullptr;
    }
    return GameDataControl::loggedInBackend(playerId, why);
}

}  // namespace

void GameDataControl::OnApplicationPause(bool paused) {
    // An instance that is not gdControl does nothing, and neither does a resume.
    if (gdControl != this || !paused) return;
    SetPlayFabGameDataAndStatistics();
}

void GameDataControl::OnApplicationQuit() {
    if (gdControl != this || quitUploaded_) return;
    // Set before the upload, so a second quit call sends nothing, even if the first found no
    // client.
    quitUploaded_ = true;
    SetPlayFabGameDataAndStatistics(true);
}

std::string GameDataControl::GetUserName() {
    const std::string name = PlayerPrefs::GetString(kUserNameKey, "");
    return name.empty() ? kNoUserName : name;
}

std::string GameDataControl::MakeLocalGameDataString() const {
    GameDataValues v;
    static_cast<PlayerRecord&>(v) = *this;  // the writer takes the fields the string carries
    const PlayTimerMechanics* timer = PlayTimerMechanics::instance;
    v.timePlayed =
        WholeSeconds(timer ? timer->currentTimePlayed : PlayerPrefs::GetFloat(kTimePlayedKey, 0));
    v.mainMenuTutorial = Flag(kMainMenuTutorialKey);
    v.firstTutorialComplete = Flag(kFirstTutorialKey);
    // Local strings carry the name and themes even for a player without a name, who goes out as
    // "none".
    v.hasUserName = true;
    v.userName = GetUserName();
    return WriteGameDataString(v);
}

void GameDataControl::SetTutorialAndAds(int mainMenuTutorial, int firstTutorialComplete) {
    PlayerPrefs::SetInt(kMainMenuTutorialKey, mainMenuTutorial);
    PlayerPrefs::SetInt(kFirstTutorialKey, firstTutorialComplete);
}

// Parses into separate values first, so a refused string returns false with the record, timer and
// preferences untouched. After that the order counts: the record, the time and the flags are in
// place before the hook, the save and the scene reload.
bool GameDataControl::LoadStringIntoGameData(const std::string& gameData) {
    std::string error;
    const std::optional<GameDataValues> v = ReadGameDataString(gameData, &error);
    if (!v) {
        Debug::LogError("Game data from the back end not installed: " + error +
                        "; the local data stays as it is");
        return false;
    }
    for (const RecordField& field : kPlayerRecordFields) {
        // The parsed values hold mere defaults for these fields; copying them would wipe local
        // data that the string did not carry.
        if (field.localOnly || (IsThemes(field) && !v->hasUserName)) continue;
        CopyRecordField(field, *this, *v);
    }
    if (PlayTimerMechanics* timer = PlayTimerMechanics::instance) {
        timer->UpdateTimer(static_cast<float>(v->timePlayed));
    } else {
        PlayerPrefs::SetFloat(kTimePlayedKey, static_cast<float>(v->timePlayed));
    }
    SetTutorialAndAds(v->mainMenuTutorial, v->firstTutorialComplete);
    if (v->hasUserName) {
        // "none" stands for no name, so it does not overwrite a name stored here.
        if (v->userName != kNoUserName) PlayerPrefs::SetString(kUserNameKey, v->userName);
        if (themesReplaced) themesReplaced();
    }
    SavePlayerData();
    // Reloading comes last so that the scene starts from the installed values; it is skipped
    // without an engine or with a negative build index.
    if (Engine::Exists() && SceneManager::GetActiveScene().buildIndex() >= 0)
        SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    return true;
}

nlohmann::ordered_json GameDataControl::GameDataAndStatistics() const {
    nlohmann::ordered_json p;
    p[kGameDataKey] = MakeLocalGameDataString();
    p["Coins_Earned"] = coinsEarned;
    p["Coins_Spent"] = coinsSpent;
    p["Coins_Total"] = coinsTotal;
    p["Flowers"] = GetFlowersCompleted();
    p["Free_Coins"] = PlayerPrefs::GetInt("FreeCoinsCounter", 0);
    p["Hints_Used"] = PlayerPrefs::GetInt("HintsUsed", 0);
    p["Puzzles_Solved"] = profile_puzzlesSolved;
    p["Time_Played"] = WholeSeconds(PlayerPrefs::GetFloat(kTimePlayedKey, 0));
    p["Wheel_Spins"] = PlayerPrefs::GetInt("WheelSpins", 0);
    p["Themes_Owned"] = GetThemesOwned();
    return p;
}

void GameDataControl::SetPlayFabGameDataAndStatistics(bool beforeQuit) {
    std::string why;
    BackendClient* client = LoggedInBackend(nullptr, &why);
    if (!client) {
        Debug::Log("Player GameData not uploaded: " + why);
        return;
    }
    client->CallFunction(
        kUploadFunction, GameDataAndStatistics(),
        [](const nlohmann::json&) { Debug::Log("Player GameData Updated on Playfabs"); },
        [](const BackendError& error) { Debug::LogError(error.Report()); }, beforeQuit);
}

void GameDataControl::GetPlayFabGameDataAndSync() {
    DownloadGameData(true);
}

void GameDataControl::GetPlayFabGameDataAndLoad() {
    DownloadGameData(false);
}

// compare chooses between the sync rule and a plain install, which takes any valid string even if
// the local data has more coins.
void GameDataControl::DownloadGameData(bool compare) {
    std::string playerId, why;
    BackendClient* client = LoggedInBackend(&playerId, &why);
    if (!client) {
        Debug::Log("Player GameData not downloaded: " + why);
        return;
    }
    client->ReadUserData(
        playerId, lifetime().Guard([this, compare](const std::map<std::string, std::string>& data) {
            auto it = data.find(kGameDataKey);
            // An account without the string changes nothing here, not even the timer preference.
            if (it == data.end()) {
                Debug::Log("No Tollgrove Game Data on Playfab");
                return;
            }
            // Written only where the key is absent, and before the comparison, so it stays even
            // when the local data wins.
            if (compare && !PlayerPrefs::HasKey(kTimerKey))
                PlayerPrefs::SetString(kTimerKey, kTimerStandby);
            Debug::Log("Retreived Tollgrove GameData from Playfab");
            if (compare) {
                CheckGameDataRetreived(it->second);
            } else {
                LoadStringIntoGameData(it->second);
            }
        }),
        [](const BackendError& error) { Debug::LogError(error.Report()); });
}

void GameDataControl::CheckGameDataRetreived(const std::string& downloaded) {
    const std::string local = MakeLocalGameDataString();
    // The play time is part of both strings, so a difference of one second is enough to go on to
    // the sync.
    if (downloaded == local) {
        Debug::Log("Retreived Data from Playfabs is the same as local.");
        return;
    }
    Debug::Log("Retreived Data from Playfabs is different");
    Debug::Log("Syncing Data from Playfabs and Local");
    SyncPlayFabAndLocalGameDataThenLoad(downloaded, local);
}

void GameDataControl::SyncPlayFabAndLocalGameDataThenLoad(const std::string& downloaded,
                                                          const std::string& local) {
    // Checked whole before its numbers decide anything: a damaged copy must not win the
    // comparison and then be refused half way through the install.
    std::string error;
    if (!ReadGameDataString(downloaded, &error)) {
        Debug::LogError("Game data from the back end is damaged: " + error +
                        "; keeping the local data");
        return;
    }
    const std::vector<std::string> remote = GameDataFields(downloaded);
    const std::vector<std::string> mine = GameDataFields(local);
    const long long remoteCoins = FieldNumber(remote, kCoinsEarnedField);
    const long long localCoins = FieldNumber(mine, kCoinsEarnedField);
    // One side wins whole; nothing is merged. Coins earned decide first: a download with 500 coins
    // and 100 seconds replaces a local 400 coins and 9000 seconds.
    if (remoteCoins > localCoins) {
        Debug::Log("PlayFabs has more coins earned");
        LoadStringIntoGameData(downloaded);
        return;
    }
    if (localCoins > remoteCoins) {
        Debug::Log("Local has more coins earned");
        return;
    }
    const long long remoteTime = FieldNumber(remote, kTimePlayedField);
    const long long localTime = FieldNumber(mine, kTimePlayedField);
    // Reached only with equal coins. 3601 seconds against a local 3600 installs the download;
    // equal times keep the local data.
    if (remoteTime > localTime) {
        Debug::Log("Playfabs has more time played");
        LoadStringIntoGameData(downloaded);
    } else if (localTime > remoteTime) {
        Debug::Log("Local has more time played");
    } else {
        Debug::Log(
            "Playfabs and Local have the same ammount of coins earned and time played keeping "
            "local data");
    }
}
