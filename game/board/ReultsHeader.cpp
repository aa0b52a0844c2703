// Cycling the results title through its keys, localised.
#include "game/board/ReultsHeader.h"

#include "engine/ui/Text.h"
#include "game/localisation/LocalisationSystem.h"

using namespace engine;

// Shows the title at nextTitle, then steps it round the list, so after the last key the next tap
// shows the first again.
void ReultsHeader::ResultsHeaderOnClick() {
    if (titleKeys.empty()) return;
    nextTitle %= static_cast<int>(titleKeys.size());
    if (titleText) titleText->text = LocalisationSystem::GetLocalisedValue(titleKeys[nextTitle]);
    nextTitle = (nextTitle + 1) % static_cast<int>(titleKeys.size());
}
