// The theme catalogue: every themed picture of the board is looked up here for the equipped theme.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"

class ThemeManager : public engine::Behaviour {
public:
    static ThemeManager* TM;

    // Asset folder names of the themes, by theme index.
    std::vector<std::string> themeKeys = {"meadow"};
    int activeTheme = 0;

    void Awake() override;
    void OnDestroy() override;

    // The equipped theme's picture `piece`, e.g. "road/top_left".
    engine::Sprite ThemedSprite(const std::string& piece) const;

    // Road tiles: entry side then exit side; Middle ends in the centre (the road's head).
    engine::Sprite GetTopLeftSprite() const { return ThemedSprite("road/top_left"); }
    engine::Sprite GetTopRightSprite() const { return ThemedSprite("road/top_right"); }
    engine::Sprite GetTopBottomSprite() const { return Straight("road/vertical"); }
    engine::Sprite GetLeftTopSprite() const { return ThemedSprite("road/top_left"); }
    engine::Sprite GetLeftRightSprite() const { return Straight("road/horizontal"); }
    engine::Sprite GetLeftBottomSprite() const { return ThemedSprite("road/bottom_left"); }
    engine::Sprite GetRightTopSprite() const { return ThemedSprite("road/top_right"); }
    engine::Sprite GetRightLeftSprite() const { return Straight("road/horizontal"); }
    engine::Sprite GetRightBottomSprite() const { return ThemedSprite("road/bottom_right"); }
    engine::Sprite GetBottomTopSprite() const { return Straight("road/vertical"); }
    engine::Sprite GetBottomLeftSprite() const { return ThemedSprite("road/bottom_left"); }
    engine::Sprite GetBottomRightSprite() const { return ThemedSprite("road/bottom_right"); }
    engine::Sprite GetTopMiddleSprite() const { return ThemedSprite("road/top_middle"); }
    engine::Sprite GetLeftMiddleSprite() const { return ThemedSprite("road/left_middle"); }
    engine::Sprite GetRightMiddleSprite() const { return ThemedSprite("road/right_middle"); }
    engine::Sprite GetBottomMiddleSprite() const { return ThemedSprite("road/bottom_middle"); }
    engine::Sprite GetTopLeftBridgeSprite() const { return ThemedSprite("bridge/top_left"); }
    engine::Sprite GetTopRightBridgeSprite() const { return ThemedSprite("bridge/top_right"); }
    engine::Sprite GetTopBottomBridgeSprite() const { return ThemedSprite("bridge/vertical"); }
    engine::Sprite GetLeftTopBridgeSprite() const { return ThemedSprite("bridge/top_left"); }
    engine::Sprite GetLeftRightBridgeSprite() const { return ThemedSprite("bridge/horizontal"); }
    engine::Sprite GetLeftBottomBridgeSprite() const { return ThemedSprite("bridge/bottom_left"); }
    engine::Sprite GetRightTopBridgeSprite() const { return ThemedSprite("bridge/top_right"); }
    engine::Sprite GetRightLeftBridgeSprite() const { return ThemedSprite("bridge/horizontal"); }
    engine::Sprite GetRightBottomBridgeSprite() const { return ThemedSprite("bridge/bottom_right"); }
    engine::Sprite GetBottomTopBridgeSprite() const { return ThemedSprite("bridge/vertical"); }
    engine::Sprite GetBottomLeftBridgeSprite() const { return ThemedSprite("bridge/bottom_left"); }
    engine::Sprite GetBottomRightBridgeSprite() const { return ThemedSprite("bridge/bottom_right"); }
    engine::Sprite GetTopMiddleBridgeSprite() const { return ThemedSprite("bridge/top_middle"); }
    engine::Sprite GetLeftMiddleBridgeSprite() const { return ThemedSprite("bridge/left_middle"); }
    engine::Sprite GetRightMiddleBridgeSprite() const { return ThemedSprite("bridge/right_middle"); }
    engine::Sprite GetBottomMiddleBridgeSprite() const {
        return ThemedSprite("bridge/bottom_middle");
    }
    engine::Sprite GetStartMiddleSprite() const { return ThemedSprite("road/start_middle"); }
    engine::Sprite GetStartTopMiddleSprite() const { return ThemedSprite("road/start_top"); }
    engine::Sprite GetStartBottomMiddleSprite() const { return ThemedSprite("road/start_bottom"); }
    engine::Sprite GetStartLeftMiddleSprite() const { return ThemedSprite("road/start_left"); }
    engine::Sprite GetStartRightMiddleSprite() const { return ThemedSprite("road/start_right"); }
    engine::Sprite GetEndSignEmpty() const { return ThemedSprite("end_sign_empty"); }
    engine::Sprite GetEndSignFull() const { return ThemedSprite("end_sign_full"); }
    engine::Sprite GetTree() const { return ThemedSprite("tree"); }
    engine::Prefab GetWaterBurstEffect() const { return Burst("burst_water"); }
    engine::Prefab GetGrassBurstEffect() const { return Burst("burst_grass"); }

private:
    // Straight land tiles come in two variants, drawn at random on every call.
    engine::Sprite Straight(const std::string& piece) const;
    engine::Prefab Burst(const std::string& piece) const;
};

// The equipped theme's picture, or the first theme's when no catalogue is loaded.
engine::Sprite ThemeSprite(const std::string& piece);
