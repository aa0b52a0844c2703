// Player progress: initial values, the single-instance rule, the counting helpers, and the save
// file with its load, reset, upgrade and recovery from a damaged file.
#include "game/profile/GameDataControl.h"

#include <system_error>

#include "engine/core/Application.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Debug.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/core/SharedInstance.h"

using namespace engine;
namespace fs = std::filesystem;

GameDataControl* GameDataControl::gdControl = nullptr;

namespace {

constexpr const char* kSaveFileName = "/redoVuroPlayerData2.dat";
constexpr const char* kFirstTimeKey = "firstTime";
constexpr int kFirstTimeDone = 20;
// More copies set aside than this are not worth keeping apart; the last name is reused.
constexpr int kMaxAsideCopies = 100;
constexpr const char* kDamagedSuffix = ".damaged";
constexpr const char* kBeforeFirstRunSuffix = ".before-first-run";
constexpr const char* kBeforeMendSuffix = ".before-mend";

std::string Quoted(const fs::path& file) {
    return "\"" + file.string() + "\"";
}

// A name taken by anything, a dangling link included: such a file is dealt with as damaged.
bool Exists(const fs::path& file) {
    std::error_code ec;
    const fs::file_type type = fs::symlink_status(file, ec).type();
    return type != fs::file_type::not_found && type != fs::file_type::none;
}

// The record a save file holds, or nullopt with the reason it cannot be used. Lists of other
// lengths than the game's come back mended, with a line for each in `mended`.
std::optional<PlayerData> ReadRecord(const fs::path& file, std::string* reason,
                                     std::string* bytesRead = nullptr,
                                     std::vector<std::string>* mended = nullptr) {
    std::optional<std::string> bytes = ReadFileBytes(file, reason);
    if (!bytes) return std::nullopt;
    if (bytes->empty()) {
        *reason = "the file is empty";
        return std::nullopt;
    }
    std::optional<PlayerData> record = FromNrbf(*bytes, reason, mended);
    if (record && bytesRead) *bytesRead = std::move(*bytes);
    return record;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}

// Moves a file out of the way under a name no earlier copy has taken (file.damaged,
// file.damaged2, ...), so that every such file stays there to be looked at.
std::optional<fs::path> MoveAside(const fs::path& file, const std::string& suffix,
                                  std::string* error) {
    fs::path aside;
    for (int n = 1; n <= kMaxAsideCopies; ++n) {
        aside = file;
        aside += n == 1 ? suffix : suffix + std::to_string(n);
        if (!Exists(aside)) break;
    }
    std::error_code ec;
    fs::rename(file, aside, ec);
    if (ec) {
        *error = ec.message();
        return std::nullopt;
    }
    return aside;
}

std::string WriteRecord(const fs::path& file, const PlayerData& record) {
    const std::string bytes = ToNrbf(record);
    if (bytes.empty()) return "the record could not be serialised";
    std::string error;
    if (!WriteFileAtomic(file, bytes, &error)) return error;
    return {};
}

bool FlowerComplete(const std::vector<int>& s) {
    return s.size() >= 4 && s[0] == 1 && s[1] == 1 && s[2] == 1 && s[3] == 1;
}

}  // namespace

GameDataControl::GameDataControl() {
    SetInitialValues();
}

void GameDataControl::Awake() {
    if (PlayerPrefs::GetInt(kFirstTimeKey, 0) == 0) {
        PlayerPrefs::SetInt(kFirstTimeKey, kFirstTimeDone);
        Debug::Log("First Time Opening Game!");
        KeepSaveFromBeforeFirstRun();
        ResetPlayerData();
        resetLoaded = true;
    }
    if (ClaimSharedInstance(gdControl, this) && !resetLoaded) LoadPlayerData();
}

void GameDataControl::KeepSaveFromBeforeFirstRun() {
    // The preferences and the save live in different folders, so a first run can meet the
    // progress of earlier runs; the reset would replace it and the next save its backup.
    const fs::path file = SaveFilePath();
    if (!Exists(file)) return;
    std::string error;
    const std::optional<fs::path> aside = MoveAside(file, kBeforeFirstRunSuffix, &error);
    if (aside) {
        Debug::LogWarning("Player Data file " + Quoted(file) +
                          " was there before the first run; kept as " + Quoted(*aside));
    } else {
        Debug::LogWarning("Player Data file " + Quoted(file) +
                          " was there before the first run and could not be kept aside (" + error +
                          "); the reset keeps it as the backup");
    }
}

void GameDataControl::Start() {
    if (gdControl != this) return;  // a copy that is on its way out
    Debug::Log(Application::persistentDataPath());
}

void GameDataControl::OnDestroy() {
    ReleaseSharedInstance(gdControl, this);
}

void GameDataControl::SetInitialValues() {
    InstallPlayerData(PlayerData::Initial());
}

fs::path GameDataControl::SaveFilePath() {
    return fs::path(Application::persistentDataPath() + kSaveFileName);
}

PlayerData GameDataControl::ToPlayerData() const {
    PlayerData d;
    static_cast<PlayerRecord&>(d) = *this;
    d.hasThemes = true;
    d.listShapes = listShapes;
    return d;
}

void GameDataControl::InstallPlayerData(const PlayerData& d) {
    static_cast<PlayerRecord&>(*this) = d;
    if (!d.hasThemes) themes = PlayerData::InitialThemes();
    listShapes = d.listShapes;
}

bool GameDataControl::SavePlayerData() {
    const fs::path file = SaveFilePath();
    const PlayerData record = ToPlayerData();
    std::string error;
    // The reader refuses such a record, so writing it would turn the next start's load into
    // a recovery from the backup and lose this save and the one before.
    if (!CheckListLengths(record, &error)) {
        Debug::LogError("Player Data not saved to " + Quoted(file) + ": " + error +
                        "; the file keeps the last save");
        return false;
    }
    error = WriteRecord(file, record);
    if (!error.empty()) {
        Debug::LogError("Player Data not saved: " + error + "; the file keeps the last save");
        return false;
    }
    Debug::Log("Saved Player Data To Local File");
    return true;
}

void GameDataControl::LoadPlayerData() {
    LoadFromFile(true);
}

void GameDataControl::LoadFromFile(bool mayRecreate) {
    const fs::path file = SaveFilePath();
    std::optional<PlayerData> record;
    std::vector<std::string> mended;
    if (Exists(file)) {
        std::string reason;
        record = ReadRecord(file, &reason, nullptr, &mended);
        if (!record && !mayRecreate) {
            // Only the reset's own read-back gets here: the initial values stand in.
            Debug::LogError("Player Data file " + Quoted(file) + " cannot be read back (" + reason +
                            "); playing on with the initial values");
            InstallPlayerData(PlayerData::Initial());
            return;
        }
        if (!record) record = RecoverFromBackup(file, reason, &mended);
    } else if (!mayRecreate) {
        Debug::LogError("Player Data file " + Quoted(file) +
                        " is missing right after the reset; playing on with the initial values");
        InstallPlayerData(PlayerData::Initial());
        return;
    }

    if (!record) {
        Debug::Log("No Player Data found re-creating Player Data");
        ResetPlayerData();
        if (Engine::Exists() && SceneManager::GetActiveScene().buildIndex() >= 0) {
            SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
        }
        return;
    }

    if (!mended.empty()) SaveMendedRecord(file, *record, mended);

    if (!record->hasThemes) {
        PlayerData upgraded = *record;
        AddCosmeticData(upgraded);
        std::string reason;
        std::optional<PlayerData> reread;
        if (AddingCosmeticData(*record)) reread = ReadRecord(file, &reason);
        // Should the upgraded file not read back, the upgrade made in memory still holds.
        record = reread ? std::move(reread) : std::move(upgraded);
    }
    InstallPlayerData(*record);
    Debug::Log("Loaded Player Data from Local File");
}

// The record as read is kept aside untouched, and the mended one takes its name, so the next
// start reads the mended record and nothing read is lost.
void GameDataControl::SaveMendedRecord(const fs::path& file, const PlayerData& record,
                                       const std::vector<std::string>& mended) {
    std::string message =
        "Player Data file " + Quoted(file) +
        " has lists of other lengths than the game's; mended: " + JoinLines(mended);
    std::string error;
    const std::optional<fs::path> aside = MoveAside(file, kBeforeMendSuffix, &error);
    if (!aside) {
        Debug::LogWarning(message + "; the file could not be kept aside (" + error +
                          ") and stays as it is: the mended record is in play until the next save");
        return;
    }
    const std::string bytes = ToNrbf(record);
    if (bytes.empty() || !WriteFileAtomic(file, bytes, &error, /*keepBackup=*/false)) {
        Debug::LogWarning(message + "; the mended record could not be saved (" + error +
                          "); the file as read is kept as " + Quoted(*aside));
        return;
    }
    Debug::LogWarning(message + "; saved the mended record, the file as read is kept as " +
                      Quoted(*aside));
}

std::optional<PlayerData> GameDataControl::RecoverFromBackup(const fs::path& file,
                                                             const std::string& reason,
                                                             std::vector<std::string>* mended) {
    std::string message = "Player Data file " + Quoted(file) + " cannot be read (" + reason + ")";
    std::string moveError;
    const std::optional<fs::path> aside = MoveAside(file, kDamagedSuffix, &moveError);
    message +=
        aside ? "; kept as " + Quoted(*aside) : "; it could not be moved aside (" + moveError + ")";

    const fs::path backup = BackupPathFor(file);
    std::string backupReason = "there is none";
    std::string backupBytes;
    std::optional<PlayerData> restored;
    if (Exists(backup)) restored = ReadRecord(backup, &backupReason, &backupBytes, mended);
    if (!restored) {
        message +=
            "; the backup " + Quoted(backup) + " cannot be used either (" + backupReason + ")";
        // Kept aside too, or the next save would replace it with the fresh profile.
        if (Exists(backup)) {
            const std::optional<fs::path> backupAside =
                MoveAside(backup, kDamagedSuffix, &moveError);
            message += backupAside ? "; kept as " + Quoted(*backupAside)
                                   : "; it could not be moved aside (" + moveError + ")";
        }
        Debug::LogError(message + "; starting a new profile");
        return std::nullopt;
    }

    // Back under the save file's name at once, so the next start finds it even when nothing is
    // saved before then. A damaged file that could not be moved aside is left as it is.
    if (aside) {
        std::string writeError;
        if (!WriteFileAtomic(file, backupBytes, &writeError, /*keepBackup=*/false)) {
            message += "; the backup could not be written back (" + writeError + ")";
        }
    }
    Debug::LogWarning(message + "; loaded the previous save from the backup " + Quoted(backup));
    return restored;
}

void GameDataControl::ResetPlayerData() {
    const PlayerData initial = PlayerData::Initial();
    const std::string error = WriteRecord(SaveFilePath(), initial);
    if (!error.empty()) {
        Debug::LogError("Player Data could not be reset in the local file: " + error +
                        "; playing on with the initial values");
        InstallPlayerData(initial);
        return;
    }
    Debug::Log("Reset Player Data in Local File");
    LoadFromFile(false);
}

bool GameDataControl::AddingCosmeticData(const PlayerData& oldData) {
    Debug::Log("No Cosmetic Data, Adding Cosmetic Data");
    PlayerData upgraded = oldData;
    AddCosmeticData(upgraded);
    const std::string error = WriteRecord(SaveFilePath(), upgraded);
    if (!error.empty()) {
        Debug::LogError("Player Data could not be upgraded in the local file: " + error);
        return false;
    }
    return true;
}

void GameDataControl::AddCoins(int amount) {
    coinsEarned += amount;
    coinsTotal += amount;
}

void GameDataControl::AddPuzzleSolved() {
    ++profile_puzzlesSolved;
}

int GameDataControl::GetFlowersCompleted() const {
    int n = 0;
    for (const auto& s : blockSecretsUnlocked) n += FlowerComplete(s);
    return n;
}

int GameDataControl::GetThemesOwned() const {
    int n = 0;
    for (int t : themes) n += t != 0;
    return n;
}

std::vector<int> GameDataControl::GetFullSecretsUnlocked() const {
    std::vector<int> out(
        std::size_t(RecordFieldOf(&PlayerRecord::blockSecretsUnlocked).length.entries), 0);
    for (size_t i = 0; i < blockSecretsUnlocked.size() && i < out.size(); ++i) {
        out[i] = FlowerComplete(blockSecretsUnlocked[i]);
    }
    return out;
}

std::vector<int>* GameDataControl::SecretsOfBlock(int block) {
    int index = block <= 2 ? 0 : block - 2;
    if (index < 0 || index >= static_cast<int>(blockSecretsUnlocked.size())) return nullptr;
    return &blockSecretsUnlocked[index];
}

void GameDataControl::PrintSecretResults() const {
    for (size_t i = 0; i < blockSecretsUnlocked.size(); ++i) {
        std::string line = "Block " + std::to_string(i) + " Secret Results ";
        for (size_t j = 0; j < blockSecretsUnlocked[i].size(); ++j) {
            if (j > 0) line += ' ';
            line += std::to_string(blockSecretsUnlocked[i][j]);
        }
        Debug::Log(line);
    }
}

void GameDataControl::PrintAllLevelResults() const {
    for (size_t i = 0; i < all_level_results.size(); ++i) {
        std::string line = "Block " + std::to_string(i) + " All Level Results ";
        for (int result : all_level_results[i]) line += std::to_string(result);
        Debug::Log(line);
    }
}
