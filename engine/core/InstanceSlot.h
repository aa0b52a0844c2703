// "The one running X": the slot that names a shared single instance (the engine, the options,
// the preferences store, the outside services), installed for a while and cleared when it ends.
#pragma once

#include <stdexcept>

namespace engine {

// What installing a second instance while one is installed does.
enum class SecondInstall {
    Replace,  // the newer one is used from then on (services a test or the driver swaps)
    Refuse,   // std::logic_error with the slot's message: two at once would share state
};

// The slot of one kind of shared instance, e.g. `InstanceSlot<GameOptions>`. One slot per type:
// the instance is whatever was installed last and has not ended.
template <class T, SecondInstall kSecond = SecondInstall::Replace>
class InstanceSlot {
public:
    static T* Current() { return current_; }

    // Puts `instance` (not owned; nullptr clears) in the slot. With Refuse, a second instance
    // while one is installed throws `refusal` and leaves the first in place.
    static void Use(T* instance, const char* refusal = "a second instance was installed") {
        if constexpr (kSecond == SecondInstall::Refuse) {
            if (instance && current_ && current_ != instance) throw std::logic_error(refusal);
        }
        current_ = instance;
    }
    // Clears the slot only if it still holds `instance`: one that was replaced meanwhile stays.
    static void Release(const T* instance) {
        if (current_ == instance) current_ = nullptr;
    }

    // Installs an instance for the scope's lifetime.
    class Scope {
    public:
        explicit Scope(T* instance, const char* refusal = "a second instance was installed")
            : instance_(instance) {
            Use(instance, refusal);
        }
        ~Scope() { Release(instance_); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        T* instance_;
    };

private:
    static inline T* current_ = nullptr;
};

}  // namespace engine
