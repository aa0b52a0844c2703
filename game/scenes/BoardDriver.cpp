// Driver commands of the board scene: choose a level, test-play an image, pinch with two
// fingers, dump the board.
#include "game/scenes/BoardDriver.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "engine/render/Particles.h"
#include "game/board/CreateBoard.h"
#include "game/board/LevelManager.h"
#include "game/board/SquareMechanics.h"
#include "game/common/GameOptions.h"
#include "game/content/GameSceneContent.h"

using namespace engine;
using nlohmann::json;

namespace {

// Lets a script choose a level, name an image to play, pinch with two fingers and read the board
// as JSON. The select and level commands just store their choice, in the LevelManager or the
// running game's options, and run no frame, while pinch sends pointer events and runs frames
// itself. DumpBoard turns CreateBoard's live squares into JSON and then lets the registered
// extensions add fields in the order they were added. EnsureLevelManager makes the manager when
// there is none and relies on the new component having set the static pointer by the time
// AddComponent returns.
LevelManager& EnsureLevelManager() {
    if (!LevelManager::levelManager) {
        GameObject* o = GameObject::Create("LevelManager");
        o->AddComponent<LevelManager>();
    }
    return *LevelManager::levelManager;
}

// A missing child counts as not shown. This reads the child's own switch, while RoadTile below
// asks about the whole hierarchy.
bool PartShown(const SquareMechanics& s, int child) {
    Transform* part = s.transform().GetChild(child);
    return part && part->gameObject()->activeSelf();
}

// The tile the player sees: the renderer must be on and have a picture.
json RoadTile(const SquareMechanics& s) {
    SpriteRenderer* road = s.road.get();
    if (!road || !road->enabled() || !road->gameObject()->activeInHierarchy() ||
        !road->sprite.valid())
        return nullptr;
    return road->sprite.key;
}

// The glows of the start, end and key squares (shown, and their alpha now) and the secret's.
json Effects(const SquareMechanics& s) {
    json e = {{"endEffectOn", s.endEffectOn}, {"keyEffectOn", s.keyEffectOn}};
    // Both calls below write the same two keys, so on a square that is a start or end and also a
    // coin square the key glow's values are the ones that remain.
    auto glow = [&](int child) {
        Transform* part = s.transform().GetChild(child);
        auto* r = part ? part->gameObject()->GetComponentInChildren<ParticleSystemRenderer>(true)
                       : nullptr;
        e["glowShown"] = PartShown(s, child);
        // Null tells a missing renderer apart from a glow faded to alpha 0.
        e["glowAlpha"] = r ? json(r->material.color.a) : json(nullptr);
    };
    if (s.start || s.end) glow(game_scene::kEffectChild);
    if (s.coinSquare) glow(game_scene::kKeyEffectChild);
    // The secret has two parts, and it counts as shown when both are on. Other squares get no such
    // key.
    if (s.isSecret > 0)
        e["secretShown"] = PartShown(s, game_scene::kEffectChild) &&
                           PartShown(s, game_scene::kSecondSecretChild);
    return e;
}

json SquareJson(const SquareMechanics& s) {
    return {{"name", s.name()},
            {"gamePositionX", s.gamePositionX},
            {"gamePositionY", s.gamePositionY},
            {"start", s.start},
            {"end", s.end},
            {"blueSquare", s.blueSquare},
            {"blackSquare", s.blackSquare},
            {"orangeSquare", s.orangeSquare},
            {"greenSquare", s.greenSquare},
            {"redSquare", s.redSquare},
            {"coinSquare", s.coinSquare},
            {"blankSquare", s.blankSquare},
            {"isBad", s.isBad},
            {"isSecret", s.isSecret},
            {"secretFound", s.secretFound},
            {"activate", s.activate},
            {"currentSquare", s.currentSquare},
            {"keyNumber", s.keyNumber},
            {"roadTile", RoadTile(s)},
            {"xShown", s.xShown},
            {"treeShown", s.treeShown},
            {"effects", Effects(s)}};
}

// Reads "X,Y" with nothing left over: in "1.5,-2" the comma is at 3, and the two numbers must use
// 3 and 2 characters. On failure p may be half written.
bool ParsePoint(const std::string& word, Vector2& p) {
    size_t comma = word.find(',');
    if (comma == std::string::npos) return false;
    try {
        size_t a = 0, b = 0;
        p.x = std::stof(word.substr(0, comma), &a);
        p.y = std::stof(word.substr(comma + 1), &b);
        // stof stops at the first character it cannot use, so comparing the used lengths is what
        // refuses "1.5x,2".
        return a == comma && b == word.size() - comma - 1;
    } catch (...) {
        return false;
    }
}

// Two fingers go down on the first pair of world points, move in a straight line on the screen
// to the second pair over FRAMES frames, and lift. The points are read with the camera as it
// stands when the fingers go down, since the pinch itself moves it.
DriverResult Pinch(ScriptDriver& driver, const std::vector<std::string>& a, std::string& msg) {
    const char* usage = "usage: pinch AX,AY BX,BY AX2,AY2 BX2,BY2 FRAMES";
    // The first two entries are where the fingers start, the last two where they end. The screen
    // array below keeps the same order.
    Vector2 world[4];
    if (a.size() != 5) return msg = usage, DriverResult::BadCommand;
    for (int i = 0; i < 4; ++i)
        if (!ParsePoint(a[i], world[i])) return msg = usage, DriverResult::BadCommand;
    int frames = 0;
    try {
        size_t used = 0;
        frames = std::stoi(a[4], &used);
        // Throwing here sends trailing characters and counts below 1 to the same usage message as
        // text that is no number. It also keeps the division by frames below from dividing by
        // zero.
        if (used != a[4].size() || frames < 1) throw std::invalid_argument(a[4]);
    } catch (...) {
        return msg = usage, DriverResult::BadCommand;
    }
    Vector2 screen[4];
    for (int i = 0; i < 4; ++i) screen[i] = driver.WorldToScreen(world[i]);
    InputSystem& input = Engine::Get().input();
    input.PointerDown(0, screen[0]);
    input.PointerDown(1, screen[1]);
    // Gives the game a frame with both fingers resting on their starting points before they move.
    driver.RunFrames(1);
    for (int f = 1; f <= frames; ++f) {
        // Runs from 1/frames up to 1: with 4 frames the fingers stand at 0.25, 0.5, 0.75 and 1 of
        // the way. With the frames for touching and lifting, such a pinch takes 6 frames.
        const float t = static_cast<float>(f) / static_cast<float>(frames);
        input.PointerMove(0, screen[0] + (screen[2] - screen[0]) * t);
        input.PointerMove(1, screen[1] + (screen[3] - screen[1]) * t);
        driver.RunFrames(1);
    }
    input.PointerUp(0, screen[2]);
    input.PointerUp(1, screen[3]);
    driver.RunFrames(1);
    return DriverResult::Ok;
}

// The list is built on first use, so it is ready whoever registers first. Entries are not removed,
// so whatever a function captures must last as long as dumps are made.
std::vector<std::function<void(json&)>>& DumpExtensions() {
    static std::vector<std::function<void(json&)>> extensions;
    return extensions;
}

}  // namespace

void AddBoardDumpFields(std::function<void(json&)> addFields) {
    DumpExtensions().push_back(std::move(addFields));
}

json DumpBoard() {
    CreateBoard* board = FindObjectOfType<CreateBoard>();
    // Without a board the extensions are not run, so they may count on one being there when
    // DumpBoard calls them.
    if (!board) return {{"board", nullptr}};
    json history = json::array();
    // A square that is gone stays in the history as an empty name, which keeps the positions of
    // the others. The list of squares below leaves such entries out.
    for (auto& h : board->historyListOfSquares) history.push_back(h ? h->name() : "");
    json squares = json::array();
    for (auto& h : board->activeGameBoard)
        if (h) squares.push_back(SquareJson(*h));
    json dump = {{"historyListOfSquares", history},
            {"currentPlayerSquare",
             board->currentPlayerSquare ? json(board->currentPlayerSquare->name()) : json(nullptr)},
            {"keysGrabbed", board->keysGrabbed},
            {"availableKeys", board->availableKeys},
            {"failedAttempts", board->failedAttempts},
            {"touchEnabled", board->touchEnabled},
            {"mazeFinished", board->mazeFinished},
            {"showXs", board->showXs},
            {"showTrees", board->showTrees},
            {"squares", squares}};
    // Runs after the standard fields are in place, so an extension that uses one of their keys
    // replaces the value.
    for (auto& add : DumpExtensions()) add(dump);
    return dump;
}

void AddBoardDriverCommands(ScriptDriver& driver) {
    driver.AddCommand("select", "select SCROLL BLOCK LEVEL",
                      [](const std::vector<std::string>& a, std::string& msg) {
                          // All three numbers are read before the manager is touched, so a bad one
                          // changes no choice and creates no manager.
                          int v[3];
                          if (a.size() != 3) return msg = "usage: select SCROLL BLOCK LEVEL",
                                                 DriverResult::BadCommand;
                          for (int i = 0; i < 3; ++i) {
                              try {
                                  size_t used = 0;
                                  v[i] = std::stoi(a[i], &used);
                                  // stoi accepts "3x" as 3 with one character used, and this
                                  // comparison refuses it.
                                  if (used != a[i].size()) throw std::invalid_argument(a[i]);
                              } catch (...) {
                                  return msg = "not a number: " + a[i], DriverResult::BadCommand;
                              }
                          }
                          LevelManager& lm = EnsureLevelManager();
                          lm.scroll = v[0];
                          lm.block = v[1];
                          lm.level = v[2];
                          return DriverResult::Ok;
                      });
    driver.AddCommand("level", "level FILE", [](const std::vector<std::string>& a, std::string& msg) {
        if (a.size() != 1) return msg = "usage: level FILE", DriverResult::BadCommand;
        GameOptions* options = GameOptions::Current();
        if (!options) return msg = "level: no game runs to play it", DriverResult::BadCommand;
        options->levelFile = a[0];
        return DriverResult::Ok;
    });
    driver.AddCommand("pinch", "pinch AX,AY BX,BY AX2,AY2 BX2,BY2 FRAMES",
                      [&driver](const std::vector<std::string>& a, std::string& msg) {
                          return Pinch(driver, a, msg);
                      });
    driver.AddDump("board", [] { return DumpBoard().dump(); });
}
