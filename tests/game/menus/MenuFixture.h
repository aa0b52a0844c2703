// Test fixture for scene tests of the menus: boots the game headless through GameApp and the
// driver, with a time source on 127.0.0.1 whose "date" header the test sets.
#pragma once

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/PlayerPrefs.h"
#include "engine/net/Reachability.h"
#include "engine/platform/headless/ScriptDriver.h"
#include "game/app/GameApp.h"
#include "game/board/LevelManager.h"
#include "game/profile/GameDataControl.h"
#include "game/rewards/TimeManager.h"
#include "game/scenes/MenuDriver.h"
#include "game/scenes/MenuScene.h"
#include "tests/game/GameHarness.h"

namespace testmenu {

// Answers every request with 200 and the date header it holds now.
class TimeServer {
public:
    // The port in the address stays zero, so the kernel picks a free one and test processes
    // running side by side don't collide. The thread starts last because Serve() uses the
    // listening socket from its first pass.
    TimeServer() {
        listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listenFd_, 16);
        // Reads the address back after the bind to learn which port the kernel chose; Url() is
        // built from it.
        socklen_t length = sizeof address;
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    // The order matters: the flag ends the loop, the join waits for Serve() to return, and the
    // socket closes once no thread polls it. An idle server notices the flag within about 10 ms;
    // one waiting on a silent client can take a second longer.
    ~TimeServer() {
        stop_ = true;
        thread_.join();
        ::close(listenFd_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    void SetDate(const std::string& date) {
        std::lock_guard lock(mutex_);
        date_ = date;
    }
    int Requests() const { return requests_; }

private:
    // Runs on thread_ and handles one connection at a time; further clients wait in the listen
    // queue.
    void Serve() {
        while (!stop_) {
            pollfd waiting{listenFd_, POLLIN, 0};
            // The short timeout lets the loop look at stop_ again even when nobody connects.
            if (::poll(&waiting, 1, 10) <= 0) continue;
            const int fd = ::accept(listenFd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::string request;
            char buffer[2048];
            // TCP may deliver the headers in pieces, so the search for the blank line runs over
            // all the text received so far. A client that stays silent for a second or closes
            // early ends the loop and is still sent the answer.
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd readable{fd, POLLIN, 0};
                if (::poll(&readable, 1, 1000) <= 0) break;
                const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            std::string date;
            {
                // The date is copied under the lock and sent after its release, so a slow client
                // can't block SetDate().
                std::lock_guard lock(mutex_);
                date = date_;
            }
            // Content-Length must match the two bytes of "ok". The send uses MSG_NOSIGNAL so that
            // a client that has already hung up causes an error return instead of a SIGPIPE that
            // would end the test process.
            const std::string response = "HTTP/1.1 200 OK\r\nDate: " + date +
                                         "\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            ::send(fd, response.data(), response.size(), MSG_NOSIGNAL);
            ::close(fd);
            // Counted after the connection is closed, so a client may hold its answer a moment
            // before Requests() goes up.
            ++requests_;
        }
    }
    int listenFd_ = -1;
    int port_ = 0;
    // Set by the test's thread and read by the server's, hence atomic.
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
    std::mutex mutex_;
    // Guarded by mutex_. Tests that never call SetDate() rely on this day and hour, for example
    // for the seed 12172026.
    std::string date_ = "Thu, 17 Dec 2026 10:00:00 GMT";
};

class MenuTest : public gameharness::GameHarness {
protected:
    std::unique_ptr<TimeServer> server;

    void SetUp() override {
        MakeTestFolder("menu");
        server = std::make_unique<TimeServer>();
        StartGame();
        TimeManager::SetDeviceClock({2026, 12, 17, 9, 0, 0});
        // Most tests start past the main-menu tutorial; its own tests turn it back on.
        engine::PlayerPrefs::SetInt("MainMenuTutorial", 1);
    }
    void TearDown() override {
        StopGame();
        server.reset();
        TimeManager::UseSystemClock();
        engine::Reachability::ForceOffline(false);
        RemoveTestFolder();
    }

    void StartGame() {
        GameOptions options = TestOptions();
        options.timeSourceAddress = server->Url();
        options.deviceZoneOffset = 0;
        GameHarness::StartGame(options);
    }
    // The program ends and starts again on the same data folder.
    void Restart() {
        StopGame();
        StartGame();
    }

    // Loads the menu and lets the time source answer.
    void OpenMenu() {
        Run("scene Menu_Level");
        Run("network wait");
    }
    // Changes the player data as a test needs it, then shows the menu built from it.
    template <class Change>
    void OpenMenuWith(Change change) {
        Run("scene Menu_Level");
        Run("network wait");
        // The first load has had its answer by now, so its date check can't overwrite the change;
        // the second load then builds the cards from it.
        change(*GameDataControl::gdControl);
        OpenMenu();
    }

    nlohmann::ordered_json Menu() { return DumpMenu(); }
    // Blocks count from 1, the dump's array from 0. Each call dumps the menu afresh, so a card
    // kept in a variable is a snapshot that later actions don't update.
    nlohmann::ordered_json Card(int block) { return Menu()["campaign"][block - 1]; }
    GameDataControl& Gd() { return *GameDataControl::gdControl; }
    std::string ActiveScene() { return engine->activeScene().name(); }
};

}  // namespace testmenu
