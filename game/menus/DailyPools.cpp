// Counting the daily pools' level images.
#include "game/menus/DailyPools.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <system_error>

#include "engine/core/Application.h"

namespace fs = std::filesystem;

// Counts the level images of the two daily pools and remembers the counts for each content folder.
// Counting stops at the first missing number, so 0000, 0001 and 0003 give 2. With the error code
// overload a folder that can't be read ends the count instead of throwing.
int DailyPoolSizes::CountImages(const fs::path& folder) {
    std::error_code ec;
    int n = 0;
    for (; n < kMostImages; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%04d.png", n);
        if (!fs::exists(folder / name, ec)) break;
    }
    return n;
}

DailyPoolSizes DailyPoolSizes::Read(const fs::path& levelsDir) {
    return {CountImages(levelsDir / "daily_easy"), CountImages(levelsDir / "daily_hard")};
}

DailyPoolSizes DailyPoolSizes::OfContent() {
    static std::mutex mutex;
    static std::map<std::string, DailyPoolSizes> read;
    const std::string content = engine::Application::contentPath();
    // The lock is held while the folder is counted, so threads asking at the same time don't count
    // it twice.
    std::lock_guard<std::mutex> lock(mutex);
    auto it = read.find(content);
    if (it == read.end()) it = read.emplace(content, Read(fs::path(content) / "levels")).first;
    return it->second;
}
