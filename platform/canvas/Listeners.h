#pragma once
// Callbacks added and removed at run time. Invoke may run while listeners add
// or remove themselves or others: a removal takes effect at once (a removed
// listener is not called later in the same round), an addition from the next
// Invoke on.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace mw {

using ListenerId = uint32_t;  // 0 is never handed out

template <class... Args>
class Listeners {
public:
    using Fn = std::function<void(Args...)>;

    ListenerId AddListener(Fn fn) {
        ListenerId id = next_++;
        entries_.push_back({id, std::make_shared<Fn>(std::move(fn)), false});
        return id;
    }
    // False when no live listener has that id.
    bool RemoveListener(ListenerId id) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].id != id || entries_[i].removed) continue;
            if (depth_ > 0) entries_[i].removed = true;  // the running round still walks the list
            else entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
        return false;
    }
    void RemoveAllListeners() {
        if (depth_ == 0) entries_.clear();
        else
            for (Entry& e : entries_) e.removed = true;
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (const Entry& e : entries_) n += e.removed ? 0 : 1;
        return n;
    }

    void Invoke(Args... args) {
        ++depth_;
        const size_t count = entries_.size();  // those added now wait for the next round
        for (size_t i = 0; i < count; ++i) {
            if (entries_[i].removed) continue;
            std::shared_ptr<Fn> fn = entries_[i].fn;  // survives the listener removing itself
            (*fn)(args...);
        }
        if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
    }

private:
    struct Entry {
        ListenerId id;
        std::shared_ptr<Fn> fn;
        bool removed;
    };
    std::vector<Entry> entries_;
    ListenerId next_ = 1;
    int depth_ = 0;
};

}  // namespace mw
