/*
 * Keeps two lists of pending callbacks, delayed ones and fixed-step continuations, tied to their
 * owners by weak references. Both draw ids from one rising counter, and a run notes its value at
 * the start, so calls added meanwhile are told apart by their higher ids and left waiting.
 */
#include "engine/core/Scheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Node.h"

namespace engine {

Scheduler::Id Scheduler::invoke(Component& owner, double delaySeconds, Callback callback) {
    const Id id = nextId_++;
    // The due time counts from now_, and a negative delay counts as none.
    delayed_.push_back(
        {id, Ref<Component>(&owner), now_ + std::max(0.0, delaySeconds), std::move(callback)});
    return id;
}

Scheduler::Id Scheduler::nextFixedStep(Component& owner, Callback callback) {
    const Id id = nextId_++;
    continuations_.push_back({id, Ref<Component>(&owner), 0.0, std::move(callback)});
    return id;
}

void Scheduler::cancel(Id id) {
    std::erase_if(delayed_, [id](const Entry& e) { return e.id == id; });
    std::erase_if(continuations_, [id](const Entry& e) { return e.id == id; });
}

void Scheduler::cancelAll(const Component& owner) {
    auto mine = [&owner](const Entry& e) { return e.owner.get() == &owner; };
    std::erase_if(delayed_, mine);
    std::erase_if(continuations_, mine);
}

bool Scheduler::isInvoking(const Component& owner) const {
    return std::any_of(delayed_.begin(), delayed_.end(),
                       [&owner](const Entry& e) { return e.owner.get() == &owner; });
}

void Scheduler::runDue(double gameTime) {
    now_ = gameTime;
    // Calls scheduled while we run wait for the next round, even with no delay.
    const Id limit = nextId_;
    for (;;) {
        auto best = delayed_.end();
        for (auto it = delayed_.begin(); it != delayed_.end(); ++it) {
            if (it->id >= limit || it->due > now_) continue;
            // The strict comparison lets the earlier entry win a tie, so calls due at the same
            // time run in the order requested.
            if (best == delayed_.end() || it->due < best->due) best = it;
        }
        if (best == delayed_.end()) return;
        // Taken out before it runs, because the callback may schedule or cancel and invalidate
        // iterators; the next turn searches afresh.
        Entry e = std::move(*best);
        delayed_.erase(best);
        if (Component* c = e.owner.get(); c && !c->destroyed()) e.callback();
    }
}

void Scheduler::runFixedContinuations() {
    const Id limit = nextId_;
    for (;;) {
        auto it = std::find_if(continuations_.begin(), continuations_.end(),
                               [limit](const Entry& e) { return e.id < limit; });
        if (it == continuations_.end()) return;
        Entry e = std::move(*it);
        continuations_.erase(it);
        Component* c = e.owner.get();
        // An inactive owner loses the continuation rather than having it postponed, as the entry
        // is already erased.
        if (c && !c->destroyed() && c->node().activeInHierarchy()) e.callback();
    }
}

}  // namespace engine
