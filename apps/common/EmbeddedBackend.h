// The back-end service run inside the game's process: the programs make it and hand it to the
// game, which does not link the back end itself.
#pragma once

#include <memory>

#include "game/common/BackendClient.h"

namespace backend {
class Service;
}
namespace engine {
class MainThreadQueue;
}

namespace apps {

// Serves the game's calls with a service that outlives what is returned.
std::unique_ptr<EmbeddedBackend> ServeWith(backend::Service& service);

// The game's embedded back end: a service of its own on a SQLite file, made when the game
// first calls it.
EmbeddedBackendMaker EmbeddedSqliteBackend();

// A transport to a service that outlives it (tests run a service of their own).
std::unique_ptr<BackendTransport> MakeServiceTransport(backend::Service& service,
                                                       engine::MainThreadQueue& queue);

}  // namespace apps
