// The list's scroll bar goes to the top when the list starts.
#include "game/menus/MainSrollListMechanics.h"

#include "engine/ui/ScrollRect.h"

using namespace engine;

void MainSrollListMechanics::Start() {
    Scrollbar* bar = scrollbar.get();
    if (!bar)
        if (auto* view = GetComponent<ScrollRect>()) bar = view->verticalScrollbar();
    if (bar) bar->SetValue(1);
}
