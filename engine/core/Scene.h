#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace engine {

// A part of the engine that runs alongside the components: physics steps the world in
// fixedStep, animation poses the skeletons in afterUpdate.
class SceneSystem {
  public:
    virtual ~SceneSystem() = default;
    // First thing in a frame, before its time is counted: what changes the frame's time
    // scale or its inputs takes effect from this frame on.
    virtual void frameStart(double /*realSeconds*/) {}
    // After the components' fixed updates and the step's continuations.
    virtual void fixedStep(float /*seconds*/) {}
    // After update and the due delayed calls, before late update.
    virtual void afterUpdate(float /*seconds*/) {}
};

// Owns the node tree and runs the frame: input is read by the caller, then
//   the systems' frameStart, the frame's time, start for new components, fixed steps
//   (fixedUpdate, continuations, systems' fixedStep), update, due delayed calls, systems'
//   afterUpdate, lateUpdate, end-of-frame destruction.
// The fixed step accumulates game time, so with the step at 0.02 × time scale the world
// steps 50 times per second of real time whatever the time scale.
class Scene {
  public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the game's static helpers act on: the most recently created one alive.
    static Scene* active();

    Node& createNode(std::string name, Node* parent = nullptr);
    // A deep copy of `original` and its components under `parent` (top level when null).
    // References that pointed inside the copied subtree point into the copy.
    Node& instantiate(const Node& original, Node* parent = nullptr,
                      bool worldPositionStays = false);
    // Takes effect at the end of the frame.
    void destroy(Node& node);
    void destroy(Component& component);
    // Runs the removal now (outside the frame loop: tests and teardown).
    void flushDestroyed();

    Node& root() { return *root_; }
    // A node by path from the top ("Stage/Props").
    Node* find(std::string_view path) const;
    std::vector<Node*> findWithTag(std::string_view tag) const;
    template <class T>
    T* findComponent(bool includeInactive = false) const {
        return root_->getComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> findComponents(bool includeInactive = false) const {
        return root_->getComponentsInChildren<T>(includeInactive);
    }

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Input& input() { return input_; }
    Scheduler& scheduler() { return scheduler_; }

    template <class T>
    T& addSystem(std::unique_ptr<T> system) {
        T& ref = *system;
        systems_.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T* system() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // One frame of `realSeconds` of real time.
    void frame(double realSeconds);

    // --- used by Node and Component ---
    void attached(Component& component);
    void nodeActivationChanged(Node& node, bool wasActive);
    void componentEnabledChanged(Component& component);

  private:
    Node& cloneTree(const Node& original, Node& parent);
    template <class Pass>
    void runPass(std::vector<Component*>& list, unsigned char hook, Pass pass);
    void runStarts();
    void awakeAndEnable(Node& node);
    void disableTree(Node& node);
    void callEnable(Component& c);
    void callDisable(Component& c);
    void removeDestroyed();

    std::unique_ptr<Node> root_;
    // In registration order, the update order: those yet to start, and those with each hook.
    std::vector<Component*> unstarted_;
    std::vector<Component*> fixedUpdates_;
    std::vector<Component*> updates_;
    std::vector<Component*> lateUpdates_;
    std::vector<Ref<Node>> nodesToDestroy_;
    std::vector<Ref<Component>> componentsToDestroy_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    Time time_;
    Input input_;
    Scheduler scheduler_;
    double accumulator_ = 0.0;
    int building_ = 0;  // > 0 while a template is being copied: awake waits for the whole copy
    Scene* previousActive_ = nullptr;
};

}  // namespace engine
