// Where the game keeps its data and its preferences on this machine.
#pragma once

#include <filesystem>
#include <optional>

namespace engine {

struct DataPaths {
    std::filesystem::path dataDir;    // $XDG_DATA_HOME/tollgrove or ~/.local/share/tollgrove
    std::filesystem::path configDir;  // $XDG_CONFIG_HOME/tollgrove or ~/.config/tollgrove

    // With --data-dir DIR everything goes under DIR: dataDir = DIR/data, configDir =
    // DIR/config. Paths come back absolute, so a later change of working directory does not
    // move them. XDG variables that are empty or relative are ignored, as the XDG rules say.
    static DataPaths Resolve(const std::optional<std::filesystem::path>& dataDirOverride);

    // Creates both folders; a failure is logged as an error naming the folder.
    void CreateDirectories() const;

    std::filesystem::path PrefsFile() const;  // configDir / "prefs.json"
};

}  // namespace engine
