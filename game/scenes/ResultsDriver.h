// Driver commands of the results screen: the scripted advert service and its `dump board` fields.
#pragma once

namespace engine {
class ScriptDriver;
class ScriptedAdverts;
}  // namespace engine

// The advert service the driver scripts; AddResultsDriverCommands installs it, fresh.
engine::ScriptedAdverts& DriverAdverts();
// Adds `ad ready PLACEMENT` and `ad result finished|skipped|failed`, and the results fields
// of `dump board` (newSecret, allSecretsFound, timesCoinsGiven, randomCoinReward,
// prizeWheelIndex, bankText).
void AddResultsDriverCommands(engine::ScriptDriver& driver);
