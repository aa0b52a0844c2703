// What a program asks of the game it runs: folders, seed, network, a test play, and the outside
// services it provides or a test puts in place of the configured ones.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "game/common/BackendClient.h"

struct GameOptions {
    std::optional<std::filesystem::path> dataDir;    // --data-dir
    std::optional<int> seed;                         // --seed
    bool offline = false;                            // --offline
    bool debugTools = false;                         // --debug-tools: the developer's tools
    std::optional<std::filesystem::path> levelFile;  // --level, the driver's `level`: every
                                                     // board is built from this image
    std::filesystem::path contentDir;                // shipped content

    // The back end: the embedded service as the program makes it (the game does not link the
    // back end; none: the embedded setting reaches nothing), the settings used in place of the
    // configured ones (the driver's `backend` command), and a transport in place of both.
    EmbeddedBackendMaker embeddedBackend;
    std::optional<BackendSettings> backendSettings;
    BackendTransportMaker backendTransport;

    // The address asked for the time of day; empty: the environment's TOLLGROVE_TIME_SOURCE,
    // else a well-known public site.
    std::string timeSourceAddress;

    // The daily reward's countdown in seconds in place of the game's period, for test plays of
    // the reward: every menu built while these options run uses it.
    std::optional<int> rewardPeriodSeconds;
    // The device's offset from universal time in seconds, in place of the machine's zone.
    std::optional<int> deviceZoneOffset;

    // The options of the game now running: the ones installed by Use (GameApp installs its
    // own for its lifetime), else a default set. Current is nullptr when none is installed.
    static const GameOptions& Running();
    static GameOptions* Current();
    static void Use(GameOptions* options);
};
