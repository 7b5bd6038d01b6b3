#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace sv {

/// One event of an ad client. Its handler list is replaced whole by a compare-and-swap loop, so subscribing,
/// unsubscribing and raising are safe from any thread; it starts empty, so raising needs no check. A handler is
/// named by its owner: unsubscribing an owner that is not listed does nothing.
class AdClientEvent {
public:
    using Handler = std::function<void()>;

    AdClientEvent() : _handlers(std::make_shared<const List>()) {}
    AdClientEvent(const AdClientEvent&) = delete;
    AdClientEvent& operator=(const AdClientEvent&) = delete;

    void Subscribe(const void* owner, Handler handler) {
        Update([&](List& list) { list.push_back({owner, handler}); });
    }
    void Unsubscribe(const void* owner) {
        Update([&](List& list) { std::erase_if(list, [owner](const Entry& e) { return e.owner == owner; }); });
    }
    void Raise() const {
        std::shared_ptr<const List> list = _handlers.load();
        for (const Entry& entry : *list) entry.handler();
    }
    std::size_t Count() const { return _handlers.load()->size(); }

private:
    struct Entry {
        const void* owner;
        Handler handler;
    };
    using List = std::vector<Entry>;

    template <class Edit>
    void Update(Edit edit) {
        std::shared_ptr<const List> current = _handlers.load();
        for (;;) {
            auto next = std::make_shared<List>(*current);
            edit(*next);
            std::shared_ptr<const List> replacement = std::move(next);
            if (_handlers.compare_exchange_weak(current, replacement)) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> _handlers;
};

/// The four events of a banner or an interstitial client: an ad became available, failed to load, opened, closed.
/// Both client interfaces name them after their format; both keep them here.
struct AdClientEventSet {
    AdClientEvent available;
    AdClientEvent notAvailable;
    AdClientEvent opened;
    AdClientEvent closed;
};

/// A flag that an ad client's event raises from any thread and a manager lowers on the main thread. A copy (a
/// cloned manager) starts lowered, as run-time state does.
class AdFlag {
public:
    AdFlag() = default;
    AdFlag(const AdFlag&) {}
    AdFlag& operator=(const AdFlag&) { return *this; }

    void Raise() { _raised.store(true); }
    /// Lowers the flag; true when it was raised.
    bool Take() { return _raised.exchange(false); }
    bool IsRaised() const { return _raised.load(); }

private:
    std::atomic<bool> _raised = false;
};

/// A manager's flags for the events of its banner or interstitial client: the client may raise its events from any
/// thread, so each only raises a flag that the manager lowers on the main thread. A copy starts lowered.
struct AdClientFlags {
    AdFlag notAvailable;
    AdFlag opened;
    AdFlag closed;

    /// Subscribes `owner` to the four events; being available asks nothing of a manager.
    void Subscribe(const void* owner, AdClientEvent& onAvailable, AdClientEvent& onNotAvailable,
                   AdClientEvent& onOpened, AdClientEvent& onClosed) {
        onAvailable.Subscribe(owner, [] {});
        onNotAvailable.Subscribe(owner, [this] { notAvailable.Raise(); });
        onOpened.Subscribe(owner, [this] { opened.Raise(); });
        onClosed.Subscribe(owner, [this] { closed.Raise(); });
    }
    static void Unsubscribe(const void* owner, AdClientEvent& onAvailable, AdClientEvent& onNotAvailable,
                            AdClientEvent& onOpened, AdClientEvent& onClosed) {
        for (AdClientEvent* event : {&onAvailable, &onNotAvailable, &onOpened, &onClosed}) event->Unsubscribe(owner);
    }
};

}  // namespace sv
