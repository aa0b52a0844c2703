// The generator's square: kind flags, forbidden and visited marks, its tint and markers, and the
// designer's right-button editing cycle.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

class SquareMechanicsAuto : public engine::Behaviour {
public:
    // The tints of the kind table: the byte colours (0, 238, 255), (255, 17, 0), (0, 255, 33).
    static constexpr engine::Color kRoadTint{0, 0.93333334f, 1, 1};
    static constexpr engine::Color kOpenTint{0, 0, 0, 1};
    static constexpr engine::Color kRedTint{1, 0.06666667f, 0, 1};
    static constexpr engine::Color kGreenTint{0, 1, 0.12941177f, 1};

    // The places of the editing cycle: start -> open -> road -> red -> end -> key -> water ->
    // green -> start.
    enum Cycle { kStart = 0, kOpen, kRoad, kRed, kEnd, kKey, kWater, kGreen };

    int gamePositionX = 0;
    int gamePositionY = 0;
    int gamePositionIndex = 0;
    bool start = false;
    bool end = false;
    bool blueSquare = false;
    bool blackSquare = false;
    bool greenSquare = false;
    bool redSquare = false;
    bool orangeSquare = false;
    bool coinSquare = false;
    bool isBad = false;
    bool unavailable = false;
    int changeSquaresIndex = 0;
    engine::Handle<engine::GameObject> startMid, endMid, coinMid, orangeMid;
    engine::Handle<engine::SpriteRenderer> picture;  // the tinted picture

    // The cycle's place from the flags, later tests overriding earlier ones.
    void Start() override;
    // A secondary-button press on this square's touch box moves it one place on in the cycle.
    void Update() override;

    // One step of the editing cycle, whatever place the square is at.
    void ChangeToNextKind();

    // Each step of the cycle changes only what its kind's row names; the others are left alone.
    void ChangeToStart();
    void ChangeToOpen();
    void ChangeToRoad();
    void ChangeToRed();
    void ChangeToEnd();
    void ChangeToKey();
    void ChangeToWater();
    void ChangeToGreen();

    // The board's own changes: every kind flag cleared, then exactly the kind's flags set, with
    // its tint, and only water shows its marker.
    enum class Kind { Road, Open, Red, Green, Water };
    void SetKind(Kind kind);

    void SetTint(engine::Color tint);
    static void Show(engine::Handle<engine::GameObject>& marker, bool visible);
};
