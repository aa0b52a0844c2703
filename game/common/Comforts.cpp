// Reading a comfort setting from the preferences store.
#include "game/common/Comforts.h"

#include "engine/core/PlayerPrefs.h"

namespace comforts {

bool On(const char* key) {
    return engine::PlayerPrefs::GetInt(key, 0) == 1;
}

}  // namespace comforts
