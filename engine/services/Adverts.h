// The rewarded-video advertising service as the game sees it, and a scripted one for tests.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Connection.h"

namespace engine {

// How a shown advert ended.
enum class ShowResult { Failed, Skipped, Finished };
const char* ShowResultName(ShowResult result);  // "failed", "skipped", "finished"

// What a listener hears. Every callback arrives on the main thread in a later frame than the
// call that caused it, so a listener may add or remove listeners (itself included) from one.
// A callback left empty is not called.
struct AdvertListener {
    std::function<void(const std::string& placementId)> onReady;
    std::function<void(const std::string& placementId)> onStart;
    std::function<void(const std::string& placementId, ShowResult result)> onFinish;
    std::function<void(const std::string& message)> onError;
};

class AdvertService {
public:
    virtual ~AdvertService();
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    // Whether an advert of the placement is loaded and can be shown now.
    virtual bool IsReady(const std::string& placementId) const = 0;
    // Shows the placement's advert; its end reaches every listener as onFinish. An advert that
    // cannot be shown (not initialised, not ready, another one showing) ends as Failed.
    virtual void Show(const std::string& placementId) = 0;
    // Returns an id for RemoveListener; ids are never reused by a service.
    virtual int AddListener(AdvertListener listener) = 0;
    virtual void RemoveListener(int id) = 0;
};

// Where the game finds the service. Until one is installed the game sees a service that is
// never ready, so advert buttons stay untappable and a Show ends as Failed.
class Adverts {
public:
    static void Use(AdvertService* service);  // not owned; nullptr restores the idle service
    static AdvertService& Current();

    static void Initialize(const std::string& gameId, bool testMode);
    static bool IsInitialized();
    static bool IsReady(const std::string& placementId);
    static void Show(const std::string& placementId);
    static int AddListener(AdvertListener listener);
    static void RemoveListener(int id);
    // The listener stays until the connection ends; the removal goes to the service in use then.
    [[nodiscard]] static Connection Connect(AdvertListener listener);
};

// A service that does what its script says: tests and the headless driver decide when a
// placement is ready and how the advert being shown ends. A placement stays ready until its
// advert is shown; showing it uses it up, as a real network's loaded advert is used up.
class ScriptedAdverts : public AdvertService {
public:
    ScriptedAdverts();
    ~ScriptedAdverts() override;

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;
    int AddListener(AdvertListener listener) override;
    void RemoveListener(int id) override;

    // The script's side.
    void MakeReady(const std::string& placementId);  // and tells the listeners
    // Ends the advert being shown with `result`; false when no advert is showing.
    bool Finish(ShowResult result);
    const std::optional<std::string>& showing() const { return showing_; }
    int showCount() const { return showCount_; }
    int listenerCount() const;
    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // Back to a fresh service: not initialised, nothing ready, no listeners.
    void Reset();

private:
    struct Listeners;
    // Deliveries wait in the main-thread queue and reach the listeners registered when they
    // run; they hold the list weakly, so a service gone meanwhile delivers nothing.
    void Deliver(std::function<void(const AdvertListener&)> call);

    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    std::vector<std::string> ready_;
    std::optional<std::string> showing_;
    int showCount_ = 0;
    std::shared_ptr<Listeners> listeners_;
};

}  // namespace engine
