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
template <class... Args>
class Event final : public EventBase {
public:
    Event() = default;

    template <class T>
    void subscribe(T* target, void (T::*handler)(Args...)) {
        static_assert(std::is_base_of_v<Object, T>, "subscribers are scene objects");
        Entry entry{target->liveness(), target, keyOf(handler), &typeid(T),
                    [target, handler](Args... args) { (target->*handler)(args...); }};
        update([&](List& list) { list.push_back(std::move(entry)); });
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

    void raise(Args... args) const {
        raises_.fetch_add(1, std::memory_order_relaxed);
        const auto snapshot = list_.load();
        for (const Entry& entry : *snapshot) {
            // A subscriber destroyed without unsubscribing is skipped, never called.
            if (entry.liveness->alive) entry.call(args...);
        }
    }

    bool empty() const { return list_.load()->empty(); }
    std::size_t subscriberCount() const override { return list_.load()->size(); }
    void clear() override {
        list_.store(std::make_shared<const List>());
        raises_.store(0);
    }

private:
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        std::shared_ptr<Liveness> liveness;
        const void* target;
        Key key;
        const std::type_info* type;
        std::function<void(Args...)> call;
    };
    using List = std::vector<Entry>;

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
            change(*edited);
            next = std::move(edited);
        } while (!list_.compare_exchange_weak(current, next));
    }

    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
};

}  // namespace engine
