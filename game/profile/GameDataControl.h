// The single owner of the player's progress for the whole run: coins, blocks, results, secrets,
// dailies and themes, and the local save file they live in between runs.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/profile/PlayerData.h"

class BackendClient;

// The 14 fields of the player record (coinsEarned ... themes) are PlayerRecord's, in the
// save file's order; other Parts read and change them in place through gdControl.
class GameDataControl : public engine::Behaviour, public PlayerRecord {
public:
    static GameDataControl* gdControl;
    // Called once cloud data has replaced the themes the player owns and wears. The theme
    // manager, a layer above the save, sets it to show the theme now worn.
    static void (*themesReplaced)();
    // The way the cloud copy reaches the back end: the client of the login now held, with its
    // player id in `playerId`; or nullptr and the reason in `why`. The account controller, which
    // holds the login, sets it; before it has, there is no account controller.
    static BackendClient* (*loggedInBackend)(std::string* playerId, std::string* why);

    bool resetLoaded = false;
    // How each list lay in the file it was loaded from; a record loaded and saved unchanged
    // then writes the same bytes it was read from.
    std::map<std::string, NrbfListShape> listShapes;

    GameDataControl();
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SetInitialValues();

    // The save file: the data directory followed by "/redoVuroPlayerData2.dat".
    static std::filesystem::path SaveFilePath();

    // Writes the record through a temporary file, keeping the previous save as the backup.
    // A record whose lists have lengths the game cannot index is refused, and so is a write
    // that fails: the error is logged, the last good save stays, and false comes back.
    bool SavePlayerData();
    // Reads the save file into the fields. A missing file is re-created with the initial
    // values and the active scene reloaded. Lists of other lengths than the game's are mended
    // (PlayerData's MendListLengths), logged, and the mended record saved in place of the file,
    // which is kept as file.before-mend. A file that cannot be read is moved aside as
    // file.damaged (numbered when that name is taken) and the backup loaded in its place; only
    // when the backup is no good either is the file re-created as if it were missing.
    void LoadPlayerData();
    // Writes the initial values and loads them back. If they cannot be written they are put
    // in place all the same, so play goes on with a fresh profile.
    void ResetPlayerData();
    // Writes the record read from a file saved before themes existed, with the initial themes
    // added. False (and the error logged) when the file could not be written.
    bool AddingCosmeticData(const PlayerData& oldData);

    void AddCoins(int amount);
    void AddPuzzleSolved();
    int GetFlowersCompleted() const;
    int GetThemesOwned() const;
    std::vector<int> GetFullSecretsUnlocked() const;
    // The secret list of a campaign block: index 0 for blocks 1 and 2, block - 2 after that.
    std::vector<int>* SecretsOfBlock(int block);

    void PrintSecretResults() const;
    void PrintAllLevelResults() const;

    // ---- The cloud copy (GameDataControl_Cloud.cpp) ----

    // Uploads when the app is sent to the background (not when it comes back) and when it
    // quits; neither writes the local file.
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    // The game-data string of the data now, with the play timer's seconds and the tutorial
    // preferences.
    std::string MakeLocalGameDataString() const;
    // The stored "USERNAME", or "none".
    static std::string GetUserName();
    // Installs a downloaded string, saves and reloads the active scene. The string is read and
    // checked whole first: a damaged or short one is logged, false comes back and nothing of
    // the local data changes.
    bool LoadStringIntoGameData(const std::string& gameData);
    // Field 8's first two digits into "MainMenuTutorial" and "FirstTutorialComplete".
    static void SetTutorialAndAds(int mainMenuTutorial, int firstTutorialComplete);
    // The parameters of "UpdatePlayerGameDataAndStats": the string and the statistics.
    nlohmann::ordered_json GameDataAndStatistics() const;

    // The upload. Before a quit it is made and answered at once, since no later frame will
    // come to deliver the answer.
    void SetPlayFabGameDataAndStatistics(bool beforeQuit = false);
    // Download, compare and maybe install; after an e-mail login and a first device login.
    void GetPlayFabGameDataAndSync();
    // Download and install without comparing; after an account recovery.
    void GetPlayFabGameDataAndLoad();
    void CheckGameDataRetreived(const std::string& downloaded);
    // The sync rule: more coins earned wins; with equal coins, more time played; a tie keeps
    // the local data.
    void SyncPlayFabAndLocalGameDataThenLoad(const std::string& downloaded,
                                             const std::string& local);

    // The fields as a record to save, and a record's values put in place of the fields.
    PlayerData ToPlayerData() const;
    void InstallPlayerData(const PlayerData& data);

private:
    void DownloadGameData(bool compare);
    bool quitUploaded_ = false;  // the quit notice may come twice (driver, then program end)

    // mayRecreate is false for the load that follows a reset: if the file just written cannot
    // be read back, the reset must not recurse or fall back to the backup it just replaced.
    void LoadFromFile(bool mayRecreate);
    // A save found at the first run is moved to file.before-first-run before the reset.
    void KeepSaveFromBeforeFirstRun();
    std::optional<PlayerData> RecoverFromBackup(const std::filesystem::path& file,
                                                const std::string& reason,
                                                std::vector<std::string>* mended);
    // A record whose lists were mended on reading: logged, and saved in place of the file.
    void SaveMendedRecord(const std::filesystem::path& file, const PlayerData& record,
                          const std::vector<std::string>& mended);
};
