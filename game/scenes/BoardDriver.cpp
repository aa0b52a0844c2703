// Driver commands of the board scene: choose a level, test-play an image, dump the board.
#include "game/scenes/BoardDriver.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/board/CreateBoard.h"
#include "game/board/LevelManager.h"
#include "game/scenes/GameSceneContent.h"
#include "game/squares/SquareMechanics.h"

using namespace engine;
using nlohmann::json;

namespace {

LevelManager& EnsureLevelManager() {
    if (!LevelManager::levelManager) {
        GameObject* o = GameObject::Create("LevelManager");
        o->AddComponent<LevelManager>();
    }
    return *LevelManager::levelManager;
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
            {"keyNumber", s.keyNumber}};
}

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
    if (!board) return {{"board", nullptr}};
    json history = json::array();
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
            {"squares", squares}};
    for (auto& add : DumpExtensions()) add(dump);
    return dump;
}

void AddBoardDriverCommands(ScriptDriver& driver) {
    driver.AddCommand("select", "select SCROLL BLOCK LEVEL",
                      [](const std::vector<std::string>& a, std::string& msg) {
                          int v[3];
                          if (a.size() != 3) return msg = "usage: select SCROLL BLOCK LEVEL",
                                                 DriverResult::BadCommand;
                          for (int i = 0; i < 3; ++i) {
                              try {
                                  size_t used = 0;
                                  v[i] = std::stoi(a[i], &used);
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
        game_scene::NextLevelOverride() = a[0];
        return DriverResult::Ok;
    });
    driver.AddDump("board", [] { return DumpBoard().dump(); });
}
