// Names the calling thread, so that top -H, perf and a debugger tell the service's threads apart.
#pragma once

#include <pthread.h>

#include <string>

namespace backend {

// Linux keeps 15 characters of a name; a longer one is cut to them.
inline void NameThisThread(const std::string& name) {
    pthread_setname_np(pthread_self(), name.substr(0, 15).c_str());
}

}  // namespace backend
