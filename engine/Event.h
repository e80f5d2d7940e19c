#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/Object.h"

namespace engine {

namespace detail {
// True on the thread that runs the game (set by the Runtime). Raises there
// may reuse a cached snapshot of a handler list; elsewhere they load it.
extern thread_local constinit bool onGameThread;
}  // namespace detail

// Common part of every static event, so all of them can be cleared between
// runs and their raises counted.
class EventBase {
public:
    EventBase();
    virtual ~EventBase();
    EventBase(const EventBase&) = delete;
    EventBase& operator=(const EventBase&) = delete;

    virtual void clear() = 0;
    virtual std::size_t subscriberCount() const = 0;
    std::uint64_t raiseCount() const { return raises_.load(std::memory_order_relaxed); }

    static void clearAll();

protected:
    mutable std::atomic<std::uint64_t> raises_{0};
};

// Multicast list of (object, member function) subscriptions. Subscribing
// appends (duplicates too), unsubscribing removes the most recent equal entry,
// raising calls the entries in order. The list itself is immutable and
// replaced by compare-and-swap, so concurrent subscriptions are never lost and
// a raise works on a stable snapshot.
//
// Raising is the hot path: on the game thread a raise keeps the snapshot it
// loaded last and reloads it only when the list's version has moved, so it
// costs no atomic read-modify-write. raiseCount() is exact for raises on one
// thread; concurrent raises from other threads may be under-counted.
template <class... Args>
class Event final : public EventBase {
public:
    Event() = default;

    template <class T>
    void subscribe(T* target, void (T::*handler)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "subscribers are scene objects");
        Entry entry{target->liveness(), target, keyOf(handler), &typeid(T),
                    [target, handler](Args... args) { (target->*handler)(args...); }};
        // Copied, not moved: a lost compare-and-swap runs the change again.
        update([&](List& list) { list.push_back(entry); });
    }

    template <class T>
    void unsubscribe(T* target, void (T::*handler)(Args...)) {
        const auto key = keyOf(handler);
        update([&](List& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                if (it->target == target && it->key == key && *it->type == typeid(T)) {
                    list.erase(std::next(it).base());
                    return;
                }
            }
        });
    }

    // Removes every subscription of `target`, whatever its handlers and
    // however often each was added.
    template <class T>
    void unsubscribeAll(const T* target) {
        const void* key = target;
        update([&](List& list) {
            std::erase_if(list, [&](const Entry& entry) { return entry.target == key; });
        });
    }

    void raise(Args... args) const {
        if (detail::onGameThread && raising_ == 0) {
            raises_.store(raises_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            const auto version = version_.load(std::memory_order_acquire);
            if (version != cachedVersion_) {
                cached_ = list_.load();
                cachedVersion_ = version;
                cachedBegin_ = cached_->data();
                cachedEnd_ = cachedBegin_ + cached_->size();
            }
            // Nested raises take the other path, so the cached list stays
            // alive and unchanged until this loop is done.
            ++raising_;
            const Raising done{raising_};
            for (const Entry* entry = cachedBegin_; entry != cachedEnd_; ++entry) {
                if (entry->liveness->alive) entry->call(args...);
            }
            return;
        }
        raises_.fetch_add(1, std::memory_order_relaxed);
        const auto snapshot = list_.load();
        callAll(*snapshot, args...);
    }

    bool empty() const { return list_.load()->empty(); }
    std::size_t subscriberCount() const override { return list_.load()->size(); }
    void clear() override {
        list_.store(std::make_shared<const List>());
        version_.fetch_add(1, std::memory_order_release);
        raises_.store(0);
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        std::shared_ptr<Liveness> liveness;
        const void* target;
        Key key;  // the member function pointer's bytes
        const std::type_info* type;
        std::function<void(Args...)> call;
    };

    using List = std::vector<Entry>;

    struct Raising {
        int& depth;
        ~Raising() { --depth; }
    };

    static void callAll(const List& list, Args&... args) {
        for (const Entry& entry : list) {
            // A subscriber destroyed without unsubscribing is skipped, never called.
            if (entry.liveness->alive) entry.call(args...);
        }
    }

    template <class Handler>
    static Key keyOf(Handler handler) {
        static_assert(sizeof(Handler) <= sizeof(Key));
        Key key{};
        std::memcpy(key.data(), &handler, sizeof(Handler));
        return key;
    }

    template <class Change>
    void update(Change change) {
        auto current = list_.load();
        std::shared_ptr<const List> next;
        do {
            auto edited = std::make_shared<List>(*current);
            // Subscribers destroyed without unsubscribing go with the next
            // change, so raises do not keep stepping over them.
            std::erase_if(*edited, [](const Entry& entry) { return !entry.liveness->alive; });
            change(*edited);
            next = std::move(edited);
        } while (!list_.compare_exchange_weak(current, next));
        version_.fetch_add(1, std::memory_order_release);
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<std::uint64_t> version_{0};
    // Used by raises on the game thread only.
    mutable std::shared_ptr<const List> cached_;
    mutable const Entry* cachedBegin_ = nullptr;
    mutable const Entry* cachedEnd_ = nullptr;
    mutable std::uint64_t cachedVersion_ = ~std::uint64_t{0};  // nothing cached yet
    mutable int raising_ = 0;
};

}  // namespace engine
