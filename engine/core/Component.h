#pragma once

#include <memory>

#include "engine/core/Object.h"

namespace engine {

class Node;
class Scene;
class Time;
class Input;
class Collider;
struct Collision;

// Base of every behaviour. The scene calls the hooks in this order: awake when the
// component first finds itself active, onEnable, start before its first update (or
// fixed update), then update, fixedUpdate and lateUpdate while it stays active and
// enabled, onDisable, and onDestroy at the end of the frame in which it was destroyed.
class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    ~Component() override;

    Node& node() const { return *node_; }
    Scene& scene() const;
    Time& time() const;
    Input& input() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on a node that is active in the hierarchy.
    bool isActiveAndEnabled() const;
    bool destroyed() const { return destroyPending_; }

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // These three run every frame or step: a class that leaves one as it is here is taken
    // off that pass the first time it is called (so an override must not call it).
    virtual void update();
    virtual void fixedUpdate();
    virtual void lateUpdate();
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerStay(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

  private:
    friend class Node;
    friend class Scene;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    // The per-frame hooks the component's class overrides.
    enum Pass : unsigned char { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

    Node* node_ = nullptr;
    Cloner cloner_ = nullptr;
    unsigned char passes_ = kFixedUpdate | kUpdate | kLateUpdate;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable has run without a matching onDisable
    bool destroyPending_ = false;
};

}  // namespace engine
