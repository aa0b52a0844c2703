// The themes the game offers, with their names and prices, and the art of each theme as the
// catalogue's lists hold it.
#pragma once

#include <string>
#include <vector>

struct ThemeArtLists;

struct ThemeInfo {
    std::string folder;  // art keys are "themes/<folder>/<piece>"
    std::string name;
    int price = 0;  // in coins; theme 0 is every player's from the start
};

// In theme index order. The player data reserves 20 theme entries; these are the ones with art.
const std::vector<ThemeInfo>& ThemeTable();

// Fills every list of the catalogue with one entry per theme of the table.
void FillThemeCatalogue(ThemeArtLists& catalogue);
