#pragma once
// A list of listeners raised together (a button's onClick, a slider's
// onValueChanged). Listeners may add or remove listeners, themselves
// included, while the event is being raised: removed ones are not called
// again, added ones are called from the next Invoke on.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace fc {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;

    // Returns the id RemoveListener takes (std::function cannot be compared).
    int AddListener(Listener listener) {
        const int id = nextId_++;
        entries_.push_back(std::make_shared<Entry>(Entry{id, std::move(listener), false}));
        return id;
    }

    void RemoveListener(int id) {
        for (auto& e : entries_)
            if (e->id == id) e->removed = true;
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        Compact();
    }

    void Invoke(Args... args) {
        ++invoking_;
        // Only the listeners present when the event was raised take part.
        const size_t count = entries_.size();
        for (size_t i = 0; i < count && i < entries_.size(); ++i) {
            const std::shared_ptr<Entry> entry = entries_[i];  // keeps it alive if the list grows
            if (!entry->removed && entry->call) entry->call(args...);
        }
        --invoking_;
        Compact();
    }

    int listenerCount() const {
        int n = 0;
        for (const auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }

private:
    struct Entry {
        int id;
        Listener call;
        bool removed;
    };

    void Compact() {
        if (invoking_ > 0) return;
        std::erase_if(entries_, [](const std::shared_ptr<Entry>& e) { return e->removed; });
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    int nextId_ = 1;
    int invoking_ = 0;
};

}  // namespace fc
