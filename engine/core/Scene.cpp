/*
 * Drives components through awake, enable, start, the per-frame hooks, disable and destruction,
 * over a tree of nodes the scene owns. A component enters through attached, which puts it on the
 * start list and the three pass lists; frame then starts it and runs the passes in a fixed order.
 * Destroying has two phases: destroy marks and queues, and removeDestroyed later calls the closing
 * hooks, clears the raw pointers from the lists and frees the objects. While building_ is above
 * zero, awake and enable are held back until instantiate walks the finished copy.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"

namespace engine {
namespace {
Scene* g_active = nullptr;

template <class F>
void forEachNode(Node& node, const F& f) {
    f(node);
    for (std::size_t i = 0; i < node.childCount(); ++i) forEachNode(*node.child(i), f);
}
}  // namespace

Scene::Scene() : previousActive_(g_active) {
    root_ = std::unique_ptr<Node>(new Node(*this, "<root>"));
    g_active = this;
}

Scene::~Scene() {
    // Components let go of their systems (bodies leave the physics world) before the
    // systems themselves go.
    for (Node* n : root_->children()) destroy(*n);
    removeDestroyed();
    root_.reset();
    systems_.clear();
    if (g_active == this) g_active = previousActive_;
}

Scene* Scene::active() {
    return g_active;
}

Node& Scene::createNode(std::string name, Node* parent) {
    Node* p = parent ? parent : root_.get();
    p->children_.push_back(std::unique_ptr<Node>(new Node(*this, std::move(name))));
    Node& node = *p->children_.back();
    node.parent_ = p;
    // Starts from the parent's effective state, so a component attached under an inactive parent
    // is not awoken yet.
    node.activeInHierarchy_ = p->activeInHierarchy_;
    return node;
}

// Copies parent first, then components, then children, so each child can work out its
// activeInHierarchy_ from a finished parent. Needs the CloneContext that instantiate opens, with
// the handles of the subtree already reserved.
Node& Scene::cloneTree(const Node& original, Node& parent) {
    auto handle = CloneContext::current()->mapped(original.handle());
    parent.children_.push_back(std::unique_ptr<Node>(new Node(*this, original.name_, handle)));
    Node& copy = *parent.children_.back();
    copy.parent_ = &parent;
    copy.tag_ = original.tag_;
    copy.activeSelf_ = original.activeSelf_;
    copy.activeInHierarchy_ = copy.activeSelf_ && parent.activeInHierarchy_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    for (const auto& c : original.components_) {
        if (c->destroyPending_) continue;
        std::unique_ptr<Component> clone = c->cloner_ ? c->cloner_(*c) : nullptr;
        if (!clone) {
            log::error("instantiate: a component of '" + original.path() + "' cannot be copied");
            continue;
        }
        copy.attach(std::move(clone), c->cloner_);
    }
    for (const auto& child : original.children_)
        if (!child->destroyPending_) cloneTree(*child, copy);
    return copy;
}

Node& Scene::instantiate(const Node& original, Node* parent, bool worldPositionStays) {
    Node& target = parent ? *parent : *root_;
    Node* copy = nullptr;
    {
        CloneContext context;
        // The whole subtree is reserved before anything is copied, so a component on the first
        // node can refer to the last child and still land in the copy.
        forEachNode(const_cast<Node&>(original), [&](Node& n) {
            context.reserve(n.handle());
            for (const auto& c : n.components_) context.reserve(c->handle());
        });
        ++building_;
        copy = &cloneTree(original, target);
        --building_;
    }
    // Without this the copy keeps the original's local transform, now relative to the new parent.
    if (worldPositionStays) {
        copy->setPosition(original.position());
        copy->setRotation(original.rotation());
    }
    // Hooks run only once the tree is complete and placed and this context is closed, so
    // references copied inside awake are no longer remapped by it.
    if (copy->activeInHierarchy()) awakeAndEnable(*copy);
    return *copy;
}

void Scene::destroy(Node& node) {
    if (node.destroyPending_) return;
    // The mark covers the whole subtree but only its top is queued, since freeing that node frees
    // everything below it.
    forEachNode(node, [](Node& n) { n.destroyPending_ = true; });
    nodesToDestroy_.emplace_back(&node);
}

void Scene::destroy(Component& component) {
    if (component.destroyPending_) return;
    componentsToDestroy_.emplace_back(&component);
    component.destroyPending_ = true;
}

void Scene::flushDestroyed() {
    removeDestroyed();
}

Node* Scene::find(std::string_view path) const {
    return root_->find(path);
}

std::vector<Node*> Scene::findWithTag(std::string_view tag) const {
    std::vector<Node*> out;
    forEachNode(*root_, [&](Node& n) {
        if (&n != root_.get() && n.tag_ == tag && n.activeInHierarchy()) out.push_back(&n);
    });
    return out;
}

// --- lifecycle ---

void Scene::attached(Component& c) {
    // Goes on every pass list whichever hooks the class has; runPass drops it from a list after a
    // call shows the hook's bit cleared.
    unstarted_.push_back(&c);
    fixedUpdates_.push_back(&c);
    updates_.push_back(&c);
    lateUpdates_.push_back(&c);
    if (building_ > 0 || !c.node().activeInHierarchy()) return;
    c.awoken_ = true;
    c.awake();
    if (c.enabled_) callEnable(c);
}

void Scene::callEnable(Component& c) {
    // enabledCalled_ keeps onEnable and onDisable in pairs: a repeated enable, or a disable
    // without an earlier enable, does nothing.
    if (c.enabledCalled_ || c.destroyPending_) return;
    c.enabledCalled_ = true;
    c.onEnable();
}

void Scene::callDisable(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    c.onDisable();
}

void Scene::awakeAndEnable(Node& node) {
    if (!node.activeSelf_) return;
    // Index loops: a hook may add components or children while we walk.
    for (std::size_t i = 0; i < node.components_.size(); ++i) {
        Component& c = *node.components_[i];
        if (!node.activeInHierarchy()) return;  // a hook switched the node off again
        if (!c.awoken_) {
            // Set before the call, so a hook that leads back here cannot awaken the component
            // twice.
            c.awoken_ = true;
            c.awake();
        }
        if (c.enabled_) callEnable(c);
    }
    for (std::size_t i = 0; i < node.children_.size(); ++i) awakeAndEnable(*node.children_[i]);
}

void Scene::disableTree(Node& node) {
    for (std::size_t i = 0; i < node.components_.size(); ++i) callDisable(*node.components_[i]);
    for (std::size_t i = 0; i < node.children_.size(); ++i) {
        Node& child = *node.children_[i];
        // A child that is off by itself was not active before its ancestor went off, so its branch
        // has nothing to disable.
        if (child.activeSelf_) disableTree(child);
    }
}

void Scene::nodeActivationChanged(Node& node, bool wasActive) {
    if (building_ > 0) return;
    if (wasActive) {
        disableTree(node);
    } else {
        awakeAndEnable(node);
    }
}

void Scene::componentEnabledChanged(Component& c) {
    if (building_ > 0 || !c.node().activeInHierarchy()) return;
    if (c.enabled_) {
        // Another component's hook can enable this one before awakeAndEnable has reached it, so
        // awake may still be due.
        if (!c.awoken_) {
            c.awoken_ = true;
            c.awake();
        }
        callEnable(c);
    } else {
        callDisable(c);
    }
}

template <class Pass>
void Scene::runPass(std::vector<Component*>& list, unsigned char hook, Pass pass) {
    // Components added during the pass wait for the next frame: they must start first.
    const std::size_t n = list.size();
    bool dropped = false;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!c->started_ || !c->isActiveAndEnabled()) continue;
        pass(*c);
        // Checked after the call because the call itself may clear the bit. Erasing waits until
        // the loop ends, which keeps the indices valid.
        dropped = dropped || !(c->passes_ & hook);
    }
    // Those whose class left the hook as it was are not called again.
    if (dropped) std::erase_if(list, [hook](Component* c) { return !(c->passes_ & hook); });
}

void Scene::runStarts() {
    // Index loop: a start may add components, which start in this same pass.
    bool anyStarted = false;
    for (std::size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        // Inactive or disabled components stay on the list and are tried again next frame.
        if (!c->started_ && c->isActiveAndEnabled()) {
            c->started_ = true;
            anyStarted = true;
            c->start();
        }
    }
    if (anyStarted) std::erase_if(unstarted_, [](Component* c) { return c->started_; });
}

void Scene::frame(double realSeconds) {
    for (auto& s : systems_) s->frameStart(realSeconds);
    const double real = std::max(0.0, realSeconds);
    // With a 0.5 s stall, a maximum of 1/3 and a time scale of 0.5, counted is 0.333 and game
    // 0.167, while realtime_ still advances by the full 0.5.
    const double counted = std::min(real, static_cast<double>(time_.maximumDeltaTime_));
    const double game = counted * time_.timeScale_;
    time_.unscaledDeltaTime_ = static_cast<float>(counted);
    time_.deltaTime_ = static_cast<float>(game);
    time_.realtime_ += real;
    time_.time_ += game;
    ++time_.frameCount_;
    scheduler_.setTime(time_.time_);

    runStarts();

    // What is left over carries into the next frame: 0.05 s of game time with a 0.02 step runs two
    // steps and keeps 0.01.
    accumulator_ += game;
    // A hair of tolerance so that 60 frames of 1/60 s make 50 steps of 0.02 s, not 49.
    while (accumulator_ + 1e-7 >= time_.fixedDeltaTime_) {
        // Read once, so the accumulator, the systems and stepRealtime_ agree on the length even if
        // a hook changes it during the step.
        const float step = time_.fixedDeltaTime_;
        accumulator_ -= step;
        time_.inFixedStep_ = true;
        runPass(fixedUpdates_, Component::kFixedUpdate, [](Component& c) { c.fixedUpdate(); });
        scheduler_.runFixedContinuations();
        for (auto& s : systems_) s->fixedStep(step);
        time_.inFixedStep_ = false;
        ++time_.fixedStepCount_;
        // A hook may set the time scale to zero in the middle of a step, which would divide by
        // zero. At scale 0.5 a 0.02 step covers 0.04 real seconds.
        if (time_.timeScale_ > 0.0f) time_.stepRealtime_ += step / time_.timeScale_;
    }

    runPass(updates_, Component::kUpdate, [](Component& c) { c.update(); });
    scheduler_.runDue(time_.time_);
    for (auto& s : systems_) s->afterUpdate(time_.deltaTime_);
    runPass(lateUpdates_, Component::kLateUpdate, [](Component& c) { c.lateUpdate(); });

    // Freed only after the last pass, because the passes walk raw pointers.
    removeDestroyed();
    input_.endFrame();
}

void Scene::removeDestroyed() {
    // The hooks below may destroy more objects; those land in the emptied queues and are handled
    // by another round.
    while (!nodesToDestroy_.empty() || !componentsToDestroy_.empty()) {
        auto nodes = std::move(nodesToDestroy_);
        auto comps = std::move(componentsToDestroy_);
        nodesToDestroy_.clear();
        componentsToDestroy_.clear();

        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            callDisable(*c);
            if (c->awoken_) c->onDestroy();
        }
        for (auto& ref : nodes) {
            Node* node = ref.get();
            if (!node) continue;
            // Two walks, so the whole subtree has been disabled before its first onDestroy runs.
            forEachNode(*node, [&](Node& n) {
                for (auto& c : n.components_) callDisable(*c);
            });
            forEachNode(*node, [&](Node& n) {
                for (auto& c : n.components_)
                    if (c->awoken_) {
                        c->awoken_ = false;
                        c->destroyPending_ = true;
                        c->onDestroy();
                    }
            });
        }

        // Drop the dying components from the pass lists, then free them.
        const auto dying = [](Component* c) {
            // Also catches components that the hooks above have just marked; they leave the lists
            // now and are freed in the next round.
            return c->destroyPending_ || c->node().destroyPending_;
        };
        for (auto* list : {&unstarted_, &fixedUpdates_, &updates_, &lateUpdates_})
            std::erase_if(*list, dying);
        for (auto& ref : comps) {
            Component* c = ref.get();
            if (!c) continue;
            auto& list = c->node().components_;
            std::erase_if(list, [c](const auto& p) { return p.get() == c; });
        }
        for (auto& ref : nodes) {
            // Reads as null if the node was already freed along with an ancestor earlier in this
            // loop.
            Node* node = ref.get();
            if (!node || !node->parent_) continue;
            auto& sib = node->parent_->children_;
            std::erase_if(sib, [node](const auto& p) { return p.get() == node; });
        }
    }
}

}  // namespace engine
