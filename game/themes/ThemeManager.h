// The theme catalogue: one list per kind of board picture, one entry per theme, and the lookups
// that answer with the equipped theme's entry.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/themes/ThemeArtLists.h"

// The lists (ThemeArtLists) are filled by the catalogue, one entry per theme in theme order.
class ThemeManager : public engine::Behaviour, public ThemeArtLists {
public:
    static ThemeManager* TM;

    // Every lookup reads entry `activeThemeIndex` of its list.
    int activeThemeIndex = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // ---- The active theme ----
    // The first theme the player data marks equipped (2); with none, the index stays.
    void GetActiveThemeFromGameData();
    void UpdateActiveTheme(int index);

    // ---- Lookups ----
    engine::Sprite GetStartSignSprite() const { return Pick(startSign); }
    engine::Sprite GetStartMiddleSprite() const { return Pick(StartMiddle); }
    engine::Sprite GetStartTopMiddleSprite() const { return Pick(StartTopMiddle); }
    engine::Sprite GetStartBottomMiddleSprite() const { return Pick(StartBottomMiddle); }
    engine::Sprite GetStartLeftMiddleSprite() const { return Pick(StartLeftMiddle); }
    engine::Sprite GetStartRightMiddleSprite() const { return Pick(StartRightMiddle); }
    engine::Sprite GetEndSignEmpty() const { return Pick(endSignEmpty); }
    engine::Sprite GetEndSignFull() const { return Pick(endSignFull); }
    engine::Sprite GetKeySprite() const { return Pick(key); }
    engine::Sprite GetKeyShadowSprite() const { return Pick(keyShadow); }
    engine::Prefab GetRedHouseTemplate() const { return Pick(redHouses); }
    engine::Prefab GetBlueHouseTemplate() const { return Pick(blueHouses); }
    engine::Sprite GetWaterSprite() const { return Pick(water); }
    engine::Prefab GetTree() const;
    engine::Prefab GetGrassBurstEffect() const { return Pick(GrassBurst); }
    engine::Prefab GetWaterBurstEffect() const { return Pick(WaterBurst); }
    engine::Sprite GetGrass1Sprite() const { return Pick(grass1); }
    engine::Sprite GetGrass2Sprite() const { return Pick(grass2); }
    engine::Sprite GetGrass3Sprite() const { return Pick(grass3); }
    engine::Sprite GetGrass1TrimSprite() const { return Pick(grass1Trim); }
    engine::Sprite GetGrass2TrimSprite() const { return Pick(grass2Trim); }
    engine::Sprite GetGrass3TrimSprite() const { return Pick(grass3Trim); }
    engine::Sprite GetDirtSprite() const { return Pick(dirt); }
    engine::Prefab GetGrassDebriLayout() const;
    engine::Prefab GetWaterDebriLayout() const;

    engine::Sprite GetTopMiddleSprite() const { return Pick(TopMiddle); }
    engine::Sprite GetBottomMiddleSprite() const { return Pick(BottomMiddle); }
    engine::Sprite GetLeftMiddleSprite() const { return Pick(LeftMiddle); }
    engine::Sprite GetRightMiddleSprite() const { return Pick(RightMiddle); }
    engine::Sprite GetBottomTopSprite() const { return Straight(BottomTop, BottomTop_alt); }
    engine::Sprite GetBottomLeftSprite() const { return Pick(BottomLeft); }
    engine::Sprite GetBottomRightSprite() const { return Pick(BottomRight); }
    engine::Sprite GetRightTopSprite() const { return Pick(RightTop); }
    engine::Sprite GetRightLeftSprite() const { return Straight(RightLeft, RightLeft_alt); }
    engine::Sprite GetRightBottomSprite() const { return Pick(RightBottom); }
    engine::Sprite GetLeftTopSprite() const { return Pick(LeftTop); }
    engine::Sprite GetLeftRightSprite() const { return Straight(LeftRight, LeftRight_alt); }
    engine::Sprite GetLeftBottomSprite() const { return Pick(LeftBottom); }
    engine::Sprite GetTopBottomSprite() const { return Straight(TopBottom, TopBottom_alt); }
    engine::Sprite GetTopRightSprite() const { return Pick(TopRight); }
    engine::Sprite GetTopLeftSprite() const { return Pick(TopLeft); }

    engine::Sprite GetTopMiddleBridgeSprite() const { return Pick(TopMiddle_Bridge); }
    engine::Sprite GetBottomMiddleBridgeSprite() const { return Pick(BottomMiddle_Bridge); }
    engine::Sprite GetLeftMiddleBridgeSprite() const { return Pick(LeftMiddle_Bridge); }
    engine::Sprite GetRightMiddleBridgeSprite() const { return Pick(RightMiddle_Bridge); }
    engine::Sprite GetBottomTopBridgeSprite() const { return Pick(BottomTop_Bridge); }
    engine::Sprite GetBottomLeftBridgeSprite() const { return Pick(BottomLeft_Bridge); }
    engine::Sprite GetBottomRightBridgeSprite() const { return Pick(BottomRight_Bridge); }
    engine::Sprite GetRightTopBridgeSprite() const { return Pick(RightTop_Bridge); }
    engine::Sprite GetRightLeftBridgeSprite() const { return Pick(RightLeft_Bridge); }
    engine::Sprite GetRightBottomBridgeSprite() const { return Pick(RightBottom_Bridge); }
    engine::Sprite GetLeftTopBridgeSprite() const { return Pick(LeftTop_Bridge); }
    engine::Sprite GetLeftRightBridgeSprite() const { return Pick(LeftRight_Bridge); }
    engine::Sprite GetLeftBottomBridgeSprite() const { return Pick(LeftBottom_Bridge); }
    engine::Sprite GetTopBottomBridgeSprite() const { return Pick(TopBottom_Bridge); }
    engine::Sprite GetTopRightBridgeSprite() const { return Pick(TopRight_Bridge); }
    engine::Sprite GetTopLeftBridgeSprite() const { return Pick(TopLeft_Bridge); }

    // The equipped theme's picture `piece` by its art key, e.g. "hint_x", for pictures that
    // have no list of their own.
    engine::Sprite ThemedSprite(const std::string& piece) const;

private:
    // The active theme's entry. A theme without an entry (the player data reserves more
    // themes than have art) is drawn with theme 0's pictures rather than reading past the list.
    template <class T>
    T Pick(const std::vector<T>& list) const {
        if (list.empty()) return T{};
        if (activeThemeIndex >= 0 && activeThemeIndex < static_cast<int>(list.size()))
            return list[static_cast<size_t>(activeThemeIndex)];
        ReportMissingTheme();
        return list.front();
    }
    // Draws 0 or 1: 1 answers from the second list.
    engine::Sprite Straight(const std::vector<engine::Sprite>& plain,
                            const std::vector<engine::Sprite>& alt) const;
    const DebriLayoutByTheme* ActiveDebriLayouts() const;
    void ReportMissingTheme() const;
    mutable int reportedMissingTheme_ = -1;
};

// The equipped theme's picture by art key, or the first theme's when no catalogue is loaded.
engine::Sprite ThemeSprite(const std::string& piece);
