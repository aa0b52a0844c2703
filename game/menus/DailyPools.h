// The daily pools' sizes as the shipped level packs have them: how many level images stand in a
// row from 0000.png in levels/daily_easy and levels/daily_hard.
#pragma once

#include <filesystem>

struct DailyPoolSizes {
    int easy = 0;
    int hard = 0;

    // A pool's images are named with four digits, so no pool holds more.
    static constexpr int kMostImages = 10000;

    // The images 0000.png, 0001.png, ... of the folder, up to the first one missing.
    static int CountImages(const std::filesystem::path& folder);
    static DailyPoolSizes Read(const std::filesystem::path& levelsDir);
    // The pools of the content the game runs on (Application::contentPath), read once per folder.
    static DailyPoolSizes OfContent();
};
