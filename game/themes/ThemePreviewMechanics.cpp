// Looking up the preview board's pictures for the centred theme.
#include "game/themes/ThemePreviewMechanics.h"

#include "engine/core/Debug.h"
#include "game/themes/ThemePreviewLookup.h"

using namespace engine;

// Redraws the preview board for one theme. UpdateThemePreview stores the index, then every
// ThemePreviewLookup below this object is given the sprite its key leads to: ListNamed turns the
// key into a list and GetPreviewSprite takes that list's entry for the theme. The keys here and
// the table in ListNamed have to agree, or a key finds no list.
const std::vector<std::string>& ThemePreviewMechanics::PreviewKeys() {
    static const std::vector<std::string> keys = {
        "Grass1",     "Grass2",       "Grass3",        "Dirt",           "Start",
        "StartRoad",  "End",          "EndRoad",       "RedHouse",       "BlueHouse",
        "Water",      "Tree1",        "Tree2",         "HorizontalRoad", "HorizontalBridge",
        "TurnUpRoad", "VerticalRoad", "TurnRightRoad", "Trim_G1",        "Trim_G2",
        "Trim_G3",    "Debri1",       "Debri2",        "Debri3"};
    return keys;
}

// Shares the const overload's table. Casting const away is valid because this overload runs on a
// non-const object, whose lists are its own members.
std::vector<Sprite>* ThemePreviewMechanics::ListNamed(const std::string& key) {
    return const_cast<std::vector<Sprite>*>(std::as_const(*this).ListNamed(key));
}

const std::vector<Sprite>* ThemePreviewMechanics::ListNamed(const std::string& key) const {
    // Built on each call because the addresses belong to this instance. The match is exact,
    // including case.
    const std::pair<const char*, const std::vector<Sprite>*> lists[] = {
        {"Grass1", &Grass1},
        {"Grass2", &Grass2},
        {"Grass3", &Grass3},
        {"Dirt", &Dirt},
        {"Start", &Start},
        {"StartRoad", &StartRoad},
        {"End", &End},
        {"EndRoad", &EndRoad},
        {"RedHouse", &RedHouse},
        {"BlueHouse", &BlueHouse},
        {"Water", &Water},
        {"Tree1", &Tree1},
        {"Tree2", &Tree2},
        {"HorizontalRoad", &HorizontalRoad},
        {"HorizontalBridge", &HorizontalBridge},
        {"TurnUpRoad", &TurnUpRoad},
        {"VerticalRoad", &VerticalRoad},
        {"TurnRightRoad", &TurnRightRoad},
        {"Trim_G1", &Trim_G1},
        {"Trim_G2", &Trim_G2},
        {"Trim_G3", &Trim_G3},
        {"Debri1", &Debri1},
        {"Debri2", &Debri2},
        {"Debri3", &Debri3},
    };
    for (const auto& [name, list] : lists)
        if (key == name) return list;
    return nullptr;
}

void ThemePreviewMechanics::UpdateThemePreview(int index) {
    Debug::Log("Set Preview Index");
    // Set before the redraw, which reads it for each picture.
    themeIndex = index;
    UpdateAllPreviewImages();
}

void ThemePreviewMechanics::UpdateAllPreviewImages() {
    Debug::Log("Update All Preview Images");
    // A missing sprite becomes an empty one, so the previous theme's picture does not linger.
    for (ThemePreviewLookup* image : GetComponentsInChildren<ThemePreviewLookup>(true))
        image->UpdateImageSprite(GetPreviewSprite(image->key).value_or(Sprite{}));
}

std::optional<Sprite> ThemePreviewMechanics::GetPreviewSprite(const std::string& key) const {
    const std::vector<Sprite>* list = ListNamed(key);
    if (!list) {
        Debug::LogWarning("Preview Lookup Error: " + key);
        return std::nullopt;
    }
    // No fallback to theme 0 here: index 3 with a list of three gives nothing.
    if (themeIndex < 0 || themeIndex >= static_cast<int>(list->size())) return std::nullopt;
    return (*list)[static_cast<size_t>(themeIndex)];
}
