// Resolving the data and configuration folders (XDG rules, or --data-dir).
#include "engine/core/Paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "engine/core/Debug.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Works out where data and configuration live and creates those folders on request. An override
// root decides both at once; without one, each folder comes from its own XDG variable or else from
// the home folder, which is looked up in HOME, then the user database, then the working directory.
// Resolve only computes paths, and CreateDirectories is the step that touches the disk.
constexpr const char* kAppFolder = "tollgrove";

fs::path Absolute(const fs::path& path) {
    std::error_code ec;
    fs::path result = fs::absolute(path, ec);
    // Normalising works on the text alone, so "/srv/a/../b" becomes "/srv/b" even if no such
    // folder exists yet, and symbolic links are not followed.
    return ec ? path : result.lexically_normal();
}

fs::path HomeDir() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    // No home at all (a bare service account): the working directory is the only sane place.
    return fs::current_path();
}

fs::path XdgDir(const char* variable, const fs::path& fallbackUnderHome) {
    if (const char* value = std::getenv(variable); value && *value) {
        fs::path dir(value);
        if (dir.is_absolute()) return dir;
    }
    return HomeDir() / fallbackUnderHome;
}

}  // namespace

DataPaths DataPaths::Resolve(const std::optional<fs::path>& dataDirOverride) {
    DataPaths paths;
    if (dataDirOverride && !dataDirOverride->empty()) {
        const fs::path root = Absolute(*dataDirOverride);
        paths.dataDir = root / "data";
        paths.configDir = root / "config";
        return paths;
    }
    paths.dataDir = Absolute(XdgDir("XDG_DATA_HOME", fs::path(".local") / "share") / kAppFolder);
    paths.configDir = Absolute(XdgDir("XDG_CONFIG_HOME", ".config") / kAppFolder);
    return paths;
}

void DataPaths::CreateDirectories() const {
    // Each folder is tried on its own, so a failure of the first is logged and the second is still
    // made.
    for (const fs::path& dir : {dataDir, configDir}) {
        std::error_code ec;
        fs::create_directories(dir, ec);
        if (ec || !fs::is_directory(dir)) {
            Debug::LogError("Cannot create the folder \"" + dir.string() + "\": " +
                            (ec ? ec.message() : std::string("a file of that name is in the way")));
        }
    }
}

fs::path DataPaths::PrefsFile() const {
    return configDir / "prefs.json";
}

}  // namespace engine
