// Driver commands of the advert network and the achievements service, and the help menu's and
// hint button's fields of `dump board`.
#pragma once

namespace engine {
class ScriptDriver;
}

// Adds (in place of the results screen's `ad`, so add it after AddResultsDriverCommands):
//   ad ready PLACEMENT          the placement's advert is loaded now
//   ad result finished|skipped|failed
//                               the advert on screen ends so
//   ad network scripted|simulated
//                               which service the game uses: the driver's scripted one, or the
//                               game's simulated network (its advert screen has the skip button
//                               "AdvertSkip_Button" for `click`)
//   achievements sign-in|sign-out
//   dump achievements           {"signedIn": ..., "unlocked": [...]}
// Both `ad ready` and `ad result` reach whichever service is in use. `dump board` gains
// "helpMenu" {currentIndex, maxIndex, isOpen} and "hintButton" {hintCounter, interactable,
// retired, hintButtonPressed, picture}.
void AddAdsDriverCommands(engine::ScriptDriver& driver);
