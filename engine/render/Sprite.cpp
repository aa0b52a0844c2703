// The sorting-layer table.
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {

// The index is the sorting value: "Board" gives 2, and the first unknown name gets 5 and keeps it
// while the program runs.
int SortingLayer::ValueOf(const std::string& name) {
    static std::vector<std::string> layers = {"Background", "Default", "Board", "Effects",
                                              "Foreground"};
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i] == name) return static_cast<int>(i);
    layers.push_back(name);
    return static_cast<int>(layers.size() - 1);
}

}  // namespace engine
