#include "engine/detail/PhaseList.h"

#include <cstddef>

#include "engine/Component.h"

namespace engine::detail {

std::size_t& PhaseList::slotOf(Behaviour& behaviour) const {
    return behaviour.phaseSlots_[static_cast<std::size_t>(phase_)];
}

bool PhaseList::lacks(const Behaviour& behaviour) const {
    return ((behaviour.lacking_ >> static_cast<unsigned>(phase_)) & 1u) != 0;
}

void PhaseList::join(Behaviour& behaviour) {
    if (lacks(behaviour) || slotOf(behaviour) != Behaviour::kNoSlot) return;
    // After the last member that woke before it: at the end for one that
    // just woke, further in for one enabled again.
    std::size_t at = members_.size();
    while (at > 0 && (members_[at - 1] == nullptr || members_[at - 1]->wakeOrder_ > behaviour.wakeOrder_))
        --at;
    members_.insert(members_.begin() + static_cast<std::ptrdiff_t>(at), &behaviour);
    for (std::size_t i = at; i < members_.size(); ++i) {
        if (members_[i] != nullptr) slotOf(*members_[i]) = i;
    }
    if (cursor_ != kNotWalking && at <= cursor_) ++cursor_;
}

void PhaseList::leave(Behaviour& behaviour) {
    std::size_t& slot = slotOf(behaviour);
    if (slot < members_.size() && members_[slot] == &behaviour) {
        members_[slot] = nullptr;
        gaps_ = true;
    }
    slot = Behaviour::kNoSlot;
}

void PhaseList::sweep() {
    if (!gaps_) return;
    gaps_ = false;
    std::erase(members_, nullptr);
    for (std::size_t i = 0; i < members_.size(); ++i) slotOf(*members_[i]) = i;
}

}  // namespace engine::detail
