// Running the entries of an event trigger that match an event's kind.
#include "engine/ui/EventTrigger.h"

#include <algorithm>

namespace engine {

void EventTrigger::AddListener(EventTriggerType type,
                               std::function<void(PointerEventData&)> listener) {
    Entry entry;
    entry.eventID = type;
    entry.callback.AddListener(std::move(listener));
    triggers.push_back(std::move(entry));
}

Connection EventTrigger::Connect(EventTriggerType type,
                                 std::function<void(PointerEventData&)> listener) {
    Entry entry;
    entry.eventID = type;
    Connection connection = entry.callback.Connect(std::move(listener));
    triggers.push_back(std::move(entry));  // the connection follows the listeners
    return connection;
}

bool EventTrigger::HandlesEvent(EventTriggerType type) const {
    return std::any_of(triggers.begin(), triggers.end(),
                       [&](const Entry& e) { return e.eventID == type; });
}

void EventTrigger::Run(EventTriggerType type, PointerEventData& data) {
    // A callback may add or clear entries; each run works on a copy of the matching events.
    std::vector<Event<PointerEventData&>> matching;
    for (const Entry& e : triggers)
        if (e.eventID == type) matching.push_back(e.callback);
    for (const auto& callback : matching) callback.Invoke(data);
}

}  // namespace engine
