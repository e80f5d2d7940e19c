#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

namespace detail {

// The per-frame phases a behaviour may take part in, in the order of
// Behaviour's lacking_ bits.
enum class Phase : std::uint8_t { FixedUpdate, Update, LateUpdate };

// The behaviours one phase of the frame loop visits: those enabled on an
// active object that implement the phase, in the order they woke. A
// behaviour joins when it is enabled and leaves when it is disabled or goes
// away; one found not to implement the phase (its first call reached the
// empty default) leaves for good. Joining and leaving during a walk are
// safe: one that joins after the walk's place is visited in this walk, as
// the frame order wants, and one that leaves is not.
class PhaseList {
public:
    explicit PhaseList(Phase phase) : phase_(phase) {}

    void join(Behaviour& behaviour);
    void leave(Behaviour& behaviour);

    // Calls `visit` for each member in order; the members it finds lacking
    // the phase leave.
    template <class Visit>
    void forEach(Visit&& visit) {
        const std::size_t outer = cursor_;
        for (cursor_ = 0; cursor_ < members_.size(); ++cursor_) {
            Behaviour* behaviour = members_[cursor_];
            if (behaviour != nullptr) visit(*behaviour);
        }
        cursor_ = outer;
        if (cursor_ == kNotWalking) sweep();
    }

    // Whether the behaviour's first call of this phase reached the empty default.
    bool lacks(const Behaviour& behaviour) const;

private:
    static constexpr std::size_t kNotWalking = static_cast<std::size_t>(-1);
    std::size_t& slotOf(Behaviour& behaviour) const;
    // Drops the gaps left by members that left; never during a walk.
    void sweep();

    Phase phase_;
    std::vector<Behaviour*> members_;
    bool gaps_ = false;
    std::size_t cursor_ = kNotWalking;
};

}  // namespace detail
}  // namespace engine
