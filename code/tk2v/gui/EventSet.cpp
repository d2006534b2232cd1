/*
 * Keeps a widget's event names in a NameTable and makes each Event only when SubscribeEvent or
 * GetEvent first asks for it by name. LaunchEvent fires only events already made, as one never
 * asked for has no subscribers. An event's slot is its name's number, so the array follows the
 * table's order.
 */
#include "tk2v/gui/EventSet.h"

#include "tk2v/util/log.h"

#include <algorithm>

namespace GUI {

namespace {

bool neverHandled(const EventArgs&) {
    return false;
}

// The subscriber of connections to no event: never called, shared, never freed.
Subscriber* noEventSubscriber() {
    static _freeBinder<bool, const EventArgs&> binder(neverHandled);
    return &binder;
}

} // namespace

EventSet::~EventSet() = default;

Event* EventSet::Made(size_t number) const {
    // The array is sized to the names known now; AddEvent grows it for any added later.
    if (!m_events)
        m_events = std::make_unique<std::unique_ptr<Event>[]>(m_names.Size());
    if (!m_events[number])
        m_events[number] = std::make_unique<Event>(m_names.Name(number));
    return m_events[number].get();
}

Connection EventSet::SubscribeEvent(std::string_view name, Subscriber* subscriber) {
    const size_t n = m_names.Find(name);
    if (n == NameTable::npos) {
        log("EventSet::SubscribeEvent - event %s not found", std::string(name).c_str());
        // A null event, so there is nothing to fire; the shared subscriber never runs.
        return Connection{nullptr, noEventSubscriber(), {}};
    }
    return Made(n)->Subscribe(subscriber);
}

Event* EventSet::GetEvent(std::string_view name) const {
    const size_t n = m_names.Find(name);
    return n == NameTable::npos ? nullptr : Made(n);
}

void EventSet::AddEvent(std::string_view name) {
    if (!m_names.Add(name))
        return log("EventSet::AddEvent - event %.*s already exists", int(name.size()), name.data());
    if (!m_events)
        return;
    auto events = std::make_unique<std::unique_ptr<Event>[]>(m_names.Size());
    // The new name took number Size() - 1, so all older entries move across below it and its slot
    // stays null until asked for.
    std::move(m_events.get(), m_events.get() + m_names.Size() - 1, events.get());
    m_events = std::move(events);
}

void EventSet::LaunchEvent(std::string_view name, EventArgs& args) {
    const size_t n = m_names.Find(name);
    if (n == NameTable::npos) {
        log("EventSet::LaunchEvent - event '%s' not found", std::string(name).c_str());
        return;
    }
    if (m_events && m_events[n])
        m_events[n]->Fire(args);
}

} // namespace GUI
