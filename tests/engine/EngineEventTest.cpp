#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/StaticState.h"
#include "support/EngineFixture.h"
#include "support/WebSkips.h"

namespace {

using engine::GameObject;
using stampede::test::EngineFixture;
using ::testing::ElementsAre;

std::vector<std::string> heard;

// "T3" and the like (appending keeps GCC 12 from a false -Wrestrict).
std::string numbered(const char* prefix, int n) {
    std::string text(prefix);
    text += std::to_string(n);
    return text;
}

class Listener : public engine::Behaviour {
public:
    static inline engine::Event<> gamePaused;
    static inline engine::Event<float> volumeChanged;
    std::string name;
    explicit Listener(std::string n = "L") : name(std::move(n)) {}
    void first() { heard.push_back(name + ".first"); }
    void second() { heard.push_back(name + ".second"); }
    void volume(float v) { heard.push_back(name + ".volume " + std::to_string(v).substr(0, 4)); }
};

class EngineEvent : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        heard.clear();
    }
    Listener& make(const char* name) { return GameObject::Create(name).AddComponent<Listener>(name); }
};

TEST_F(EngineEvent, RaiseCallsInSubscriptionOrderIncludingDuplicates) {
    Listener& a = make("A");
    Listener& b = make("B");
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::gamePaused.subscribe(&b, &Listener::first);
    Listener::gamePaused.subscribe(&a, &Listener::second);
    Listener::gamePaused.subscribe(&a, &Listener::first);  // a duplicate is appended too
    EXPECT_EQ(Listener::gamePaused.subscriberCount(), 4u);
    Listener::gamePaused.raise();
    EXPECT_THAT(heard, ElementsAre("A.first", "B.first", "A.second", "A.first"));
    EXPECT_EQ(Listener::gamePaused.raiseCount(), 1u);
}

struct UnsubscribeCase {
    const char* name;
    std::vector<std::pair<int, int>> subscriptions;  // (listener 0/1, handler 0 first / 1 second)
    std::pair<int, int> removed;
    std::vector<std::string> expected;
};

class EngineEventUnsubscribe : public EngineEvent, public ::testing::WithParamInterface<UnsubscribeCase> {};

TEST_P(EngineEventUnsubscribe, RemovesOnlyTheMostRecentEqualEntry) {
    const UnsubscribeCase& c = GetParam();
    Listener* listeners[] = {&make("A"), &make("B")};
    void (Listener::*handlers[])() = {&Listener::first, &Listener::second};
    for (auto [who, what] : c.subscriptions) Listener::gamePaused.subscribe(listeners[who], handlers[what]);
    Listener::gamePaused.unsubscribe(listeners[c.removed.first], handlers[c.removed.second]);
    Listener::gamePaused.raise();
    EXPECT_EQ(heard, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Engine, EngineEventUnsubscribe,
    ::testing::Values(UnsubscribeCase{"Duplicate", {{0, 0}, {1, 0}, {0, 0}}, {0, 0}, {"A.first", "B.first"}},
                      UnsubscribeCase{"DuplicateSeparated",
                                      {{0, 0}, {0, 1}, {0, 0}, {1, 1}},
                                      {0, 0},
                                      {"A.first", "A.second", "B.second"}},
                      UnsubscribeCase{"SameObjectOtherHandlerStays", {{0, 0}, {0, 1}}, {0, 0}, {"A.second"}},
                      UnsubscribeCase{"SameHandlerOtherObjectStays", {{0, 0}, {1, 0}}, {1, 0}, {"A.first"}},
                      UnsubscribeCase{"NotSubscribedChangesNothing", {{0, 0}}, {1, 1}, {"A.first"}},
                      UnsubscribeCase{"EmptyList", {}, {0, 0}, {}}),
    [](const auto& tc) { return std::string(tc.param.name); });

TEST_F(EngineEvent, UnsubscribeAllRemovesEveryEntryOfOneSubscriberAndNoOther) {
    Listener& a = make("A");
    Listener& b = make("B");
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::gamePaused.subscribe(&b, &Listener::first);
    Listener::gamePaused.subscribe(&a, &Listener::second);
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::gamePaused.unsubscribeAll(&a);
    Listener::gamePaused.raise();
    EXPECT_THAT(heard, ElementsAre("B.first"));
    Listener::gamePaused.unsubscribeAll(&a);  // nothing left of it: no change
    EXPECT_EQ(Listener::gamePaused.subscriberCount(), 1u);
}

TEST_F(EngineEvent, EmptyRaiseDoesNothingAndArgumentsReachEveryHandler) {
    Listener::gamePaused.raise();
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(Listener::gamePaused.empty());
    Listener& a = make("A");
    Listener& b = make("B");
    Listener::volumeChanged.subscribe(&a, &Listener::volume);
    Listener::volumeChanged.subscribe(&b, &Listener::volume);
    Listener::volumeChanged.raise(0.25f);
    EXPECT_THAT(heard, ElementsAre("A.volume 0.25", "B.volume 0.25"));
}

TEST_F(EngineEvent, DestroyedSubscriberIsSkippedNotCalled) {
    Listener& a = make("A");
    Listener& b = make("B");
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::gamePaused.subscribe(&b, &Listener::first);
    engine::Object::Destroy(&a.gameObject());
    step();
    Listener::gamePaused.raise();  // A's memory is gone; under ASan a call would show
    EXPECT_THAT(heard, ElementsAre("B.first"));
}

TEST_F(EngineEvent, SubscriptionsMadeDuringARaiseWaitForTheNextRaise) {
    Listener& a = make("A");
    Listener& b = make("B");
    struct Adder : engine::Behaviour {
        Listener* late;
        explicit Adder(Listener* l) : late(l) {}
        void add() {
            Listener::gamePaused.subscribe(late, &Listener::second);
            Listener::gamePaused.unsubscribe(late, &Listener::first);
        }
    };
    auto& adder = GameObject::Create("Adder").AddComponent<Adder>(&b);
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::gamePaused.subscribe(&adder, &Adder::add);
    Listener::gamePaused.subscribe(&b, &Listener::first);
    Listener::gamePaused.raise();
    EXPECT_THAT(heard, ElementsAre("A.first", "B.first"));
    heard.clear();
    Listener::gamePaused.unsubscribe(&adder, &Adder::add);
    Listener::gamePaused.raise();
    EXPECT_THAT(heard, ElementsAre("A.first", "B.second"));
}

TEST_F(EngineEvent, HandlerThatChangesTheListAndRaisesAgainSeesEachRaiseOnItsOwnSnapshot) {
    Listener& a = make("A");
    Listener& b = make("B");
    struct Reentrant : engine::Behaviour {
        Listener* other = nullptr;
        int depth = 0;
        void handle() {
            heard.push_back(numbered("R", depth));
            if (depth++ > 0) return;
            Listener::gamePaused.unsubscribe(other, &Listener::first);
            Listener::gamePaused.subscribe(other, &Listener::second);
            Listener::gamePaused.raise();  // nested, on the changed list
        }
    };
    auto& reentrant = GameObject::Create("R").AddComponent<Reentrant>();
    reentrant.other = &b;
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::gamePaused.subscribe(&reentrant, &Reentrant::handle);
    Listener::gamePaused.subscribe(&b, &Listener::first);
    Listener::gamePaused.raise();
    // The outer raise goes on with the list it started with.
    EXPECT_THAT(heard, ElementsAre("A.first", "R0", "A.first", "R1", "B.second", "B.first"));
    heard.clear();
    Listener::gamePaused.raise();
    EXPECT_THAT(heard, ElementsAre("A.first", "R2", "B.second"));
    EXPECT_EQ(Listener::gamePaused.raiseCount(), 3u);
}

TEST_F(EngineEvent, ConcurrentSubscribesFromManyThreadsLoseNothing) {
    STAMPEDE_NEEDS_THREADS();
    constexpr int kThreads = 8, kEach = 150;
    std::vector<Listener*> listeners;
    for (int t = 0; t < kThreads; ++t) listeners.push_back(&make(numbered("T", t).c_str()));
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            while (!go.load()) std::this_thread::yield();
            for (int i = 0; i < kEach; ++i)
                Listener::gamePaused.subscribe(listeners[static_cast<std::size_t>(t)], &Listener::first);
        });
    }
    go = true;
    // The main thread raises meanwhile, on whatever snapshot it gets.
    for (int i = 0; i < 50; ++i) Listener::gamePaused.raise();
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(Listener::gamePaused.subscriberCount(), static_cast<std::size_t>(kThreads * kEach));
    heard.clear();
    Listener::gamePaused.raise();
    for (int t = 0; t < kThreads; ++t) {
        EXPECT_EQ(std::count(heard.begin(), heard.end(), numbered("T", t) + ".first"), kEach);
    }
    // And concurrent unsubscribes remove exactly one entry each.
    threads.clear();
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach / 2; ++i)
                Listener::gamePaused.unsubscribe(listeners[static_cast<std::size_t>(t)], &Listener::first);
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(Listener::gamePaused.subscriberCount(), static_cast<std::size_t>(kThreads * kEach / 2));
}

TEST_F(EngineEvent, ResetClearsEveryStaticEventAndItsCount) {
    Listener& a = make("A");
    Listener::gamePaused.subscribe(&a, &Listener::first);
    Listener::volumeChanged.subscribe(&a, &Listener::volume);
    Listener::gamePaused.raise();
    engine::StaticState::resetAll();
    EXPECT_TRUE(Listener::gamePaused.empty());
    EXPECT_TRUE(Listener::volumeChanged.empty());
    EXPECT_EQ(Listener::gamePaused.raiseCount(), 0u);
}

TEST_F(EngineEvent, HandlerExceptionReachesTheRaiserWhoseCallbackLogsIt) {
    struct Raiser : engine::Behaviour {
        void Update() override { Listener::gamePaused.raise(); }
    };
    struct Bad : engine::Behaviour {
        void fail() { throw std::runtime_error("listener failed"); }
    };
    auto& bad = GameObject::Create("Bad").AddComponent<Bad>();
    Listener::gamePaused.subscribe(&bad, &Bad::fail);
    GameObject::Create("Raiser").AddComponent<Raiser>();
    step();
    EXPECT_THAT(errorLines(), ElementsAre(::testing::HasSubstr("Raiser.Update: listener failed")));
}

}  // namespace
