// One cell of the puzzle board: its kind flags, road state, touch answers, road tile and effects.
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Sprite.h"
#include "game/board/BoardInput.h"

// Keeps what one board cell is and what it shows: its kind flags, the link to the square the road
// came from, and the renderer and materials it draws with. The flags choose among tiles, bursts,
// markers and bounces, so they must be set before those calls. Road tiles come from comparing the
// previous and next squares with the neighbours that the board reports. Glows, markers and the end
// tile's fade run as routines over several frames, so shared flags let later calls and running
// routines agree on the current state.
class SquareMechanics : public engine::Behaviour {
public:
    // Board coordinates: x the column from the left, y the row from the bottom.
    int gamePositionX = 0;
    // Sorting orders are derived from the row: in row 2 a tree gets -2, a cross -3 and the road
    // tile -5, so a higher row gets lower orders.
    int gamePositionY = 0;
    int gamePositionIndex = 0;
    bool start = false;
    bool end = false;
    bool currentSquare = false;
    bool activate = false;
    bool blueSquare = false;
    // Selects bridge tiles and the water burst, and makes child 3 instead of child 2 the parent of
    // hint markers.
    bool orangeSquare = false;
    bool blackSquare = false;
    bool greenSquare = false;
    bool redSquare = false;
    bool coinSquare = false;
    bool isBad = false;
    int isSecret = 0;
    bool secretFound = false;
    bool currentOnMouseDown = false;
    // Set when the marker is requested, before its random delay, so a second request during the
    // delay adds nothing. Either flag also lets a plain bad square bounce.
    bool treeShown = false;
    bool xShown = false;
    bool blankSquare = false;
    // Must be set before DisplayRoad or UpdatePreviousDisplayRoad is called; while it is empty the
    // square has no incoming side and keeps its tile.
    engine::Handle<SquareMechanics> previousSquare;
    // The tile chosen last; DisplayRoad shows it again when the previous square is not a
    // neighbour.
    engine::Sprite roadSprite;
    engine::Handle<engine::SpriteRenderer> road;
    engine::Prefab hintX;
    engine::Prefab hintX_fade;
    engine::Material startMaterial;
    engine::Material endMaterial;
    // The two key materials share one alpha: FadeKey reads it from the first and writes it to
    // both.
    engine::Material keyMaterial1;
    engine::Material keyMaterial2;
    engine::Material keyMaterial1_key1, keyMaterial2_key1;
    engine::Material keyMaterial1_key2, keyMaterial2_key2;
    engine::Material keyMaterial1_key3, keyMaterial2_key3;
    engine::Material keyMaterial1_key4, keyMaterial2_key4;
    engine::Handle<engine::GameObject> endGraphic;
    BoardLink gameBoard;
    bool squareEntered = false;
    bool fadeOutStart = false, fadeOutEnd = false, fadeOutKey = false;
    // True from the switch-on until the switch-off is requested, not until the fade has ended.
    bool endEffectOn = false, keyEffectOn = false;
    bool down = false;
    int keyNumber = 1;

    void Start() override;

    // Start-up.
    void SetGrassSortingOrder();
    void SetKeyMaterials();
    void SetKeyParticleEffectMaterial();

    // Touches, from the touch router.
    void TouchOnSquare();
    void TouchEnterSquare();
    void TouchUpSquare();
    void SquarePressDown();
    void SquareRelease();

    // Road state.
    void BlueSquareClicked();
    void CheckBackTrackRedoVuro();
    void EnterEndSquare(const std::string& logLine);
    void ChangeBlackSquareToBlueSquare();
    void ChangeBlueSquareToBlackSquare();
    void BlackToBlueCoinSquare();
    void BlueToBlackCoinSquare();
    void CheckIfSecretsDisplayedAndHide();
    void SelectTileChangeAudioAndPlay();
    void CheckSquareForSecrets();
    void CheckIfItsTheFirstSecretEverFound();
    void SetTouchBoxSize(float side);

    // Road tiles.
    void DisplayRoad();
    void UpdatePreviousDisplayRoad();
    void UpdateDisplayRoad(SquareMechanics* nextSquare);
    void UpdateStartRoadTile(SquareMechanics* nextSquare);
    void DeleteEndRoadDisplay();
    void DisplayCorrectTile();
    void FadeEndRoadDisplay();
    void HideRoadDisplay();
    void UnHideRoadDisplay();
    // Changes the picture and order but not visibility: a hidden road stays hidden until
    // UnHideRoadDisplay.
    void ShowRoadSprite(const engine::Sprite& sprite);

    // Effects.
    void TurnOnStartEffect();
    void TurnOffStartEffect();
    void TurnOnEndEffect();
    void TurnOffEndEffect();
    void TurnOnKeyEffect();
    void TurnOffKeyEffect();
    void ChangeEndpostToEmpty();
    void ChangeEndpostToFully();
    void ShowXIfBad();
    void ShowXIfBadFade();
    void ShowTreeIfBad();
    void BounceDown();
    void BounceUp();
    void BounceObect();
    void PlayBurstEffect();
    void PlaySecretFoundFX();

    // Scene data: the glow alpha the effects fade to and the fades' time; the burst's life;
    // the random delay of each hint marker; the end road tile's fade after a mistake.
    float fullGlowAlpha = 0, glowFadeSeconds = 0;
    float burstLifetime = 0;
    float shortestHintDelay = 0, longestHintDelay = 0;
    float endTileFadeSeconds = 0;

private:
    // None covers a missing square, a missing board and a square that is not a direct neighbour.
    enum class Side { None, Above, Below, Left, Right };
    Side SideOf(const SquareMechanics* other) const;
    engine::Routine FadeStart(float aValue, float aTime);
    engine::Routine FadeEnd(float aValue, float aTime);
    engine::Routine FadeGlow(engine::Material& material, bool& fadingOut, float aValue,
                             float aTime);
    engine::Routine FadeKey(float aValue, float aTime);
    engine::Routine FadeOutAndHide(float duration);
    engine::Routine CreateMarker(engine::Prefab marker, int order, bool fading);
    engine::Routine DestroyAfter(engine::Handle<engine::GameObject> object, float seconds);
    engine::Routine ShowSecretHelpLater();
    engine::Handle<engine::GameObject> fadingCross;  // the fading cross showing now, if any
    // A given second material goes to the renderers named "Dust_01", the first to the rest.
    void ApplyEffectMaterial(int childIndex, const engine::Material& material,
                             const engine::Material* second = nullptr);
    void SetChildActive(int childIndex, bool active);
    engine::GameObject* FirstAnimatedPart();
    void TriggerBounce(const std::string& trigger, bool enablePart);
};
