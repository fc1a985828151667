#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

class Scene;

// A named scene object: a transform in a tree, an active flag, a tag and components.
class Node final : public Object {
  public:
    ~Node() override;
    Node(const Node&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    bool destroyed() const { return destroyPending_; }

    // --- hierarchy ---
    // The parent, or nullptr for a top-level node.
    Node* parent() const;
    // With worldPositionStays the world pose is kept; otherwise the local pose is.
    void setParent(Node* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Node* child(std::size_t index) const;
    // A copy of the child list, safe to hold while the tree changes.
    std::vector<Node*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    // A descendant by relative path ("IK/RightElbow"); inactive nodes are found too.
    Node* find(std::string_view path) const;
    // The first descendant with this name, depth first.
    Node* findInDescendants(std::string_view name) const;
    bool isChildOf(const Node& ancestor) const;
    // Path from the top of the tree, for log messages.
    std::string path() const;

    // --- activation ---
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    // --- components ---
    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This node and its descendants; inactive ones only when asked.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This node and its ancestors.
    template <class T>
    T* getComponentInParent(bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // --- transform ---
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void setLocalPosition(const glm::vec3& p) {
        localPosition_ = p;
        transformChanged();
    }
    void setLocalRotation(const glm::quat& q) {
        localRotation_ = glm::normalize(q);
        transformChanged();
    }
    void setLocalScale(const glm::vec3& s) {
        localScale_ = s;
        transformChanged();
    }
    glm::vec3 localEulerAngles() const;
    void setLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 position() const;
    glm::quat rotation() const;
    glm::vec3 eulerAngles() const;
    glm::vec3 lossyScale() const;
    void setPosition(const glm::vec3& world);
    void setRotation(const glm::quat& world);
    void setEulerAngles(const glm::vec3& degrees);
    void setPositionAndRotation(const glm::vec3& world, const glm::quat& rotation);

    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    glm::mat4 localMatrix() const;
    const glm::mat4& localToWorld() const;
    const glm::mat4& worldToLocal() const;
    glm::vec3 transformPoint(const glm::vec3& local) const;
    glm::vec3 inverseTransformPoint(const glm::vec3& world) const;
    // Directions ignore scale; vectors do not.
    glm::vec3 transformDirection(const glm::vec3& local) const;
    glm::vec3 inverseTransformDirection(const glm::vec3& world) const;
    glm::vec3 transformVector(const glm::vec3& local) const;
    void lookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

  private:
    friend class Scene;
    Node(Scene& scene, std::string name, std::shared_ptr<Handle> reserved = nullptr);

    Component& attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    template <class T>
    static std::unique_ptr<Component> cloneAs(const Component& c);
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    // The world pose is cached; a change of the local pose or of the parent makes the node
    // and everything below it compute theirs again on the next read. A dirty node's
    // descendants are always dirty too, so marking stops at the first one already marked.
    void transformChanged() {
        if (!worldDirty_) markWorldDirty();
    }
    void markWorldDirty();
    void updateWorld() const;
    // Brings the cached hierarchy flag of this node and those below it up to date.
    void refreshActiveInHierarchy();

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    Node* parent_ = nullptr;  // the scene's hidden root for top-level nodes
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
    mutable glm::mat4 world_{1.0f};
    mutable glm::mat4 inverseWorld_{1.0f};
    mutable glm::vec3 worldPosition_{0.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable glm::vec3 worldScale_{1.0f};
};

template <class T>
std::unique_ptr<Component> Node::cloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(c));
    } else {
        return nullptr;
    }
}

template <class T, class... Args>
T& Node::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), &Node::cloneAs<T>);
    return ref;
}

template <class T>
T* Node::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Node::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) out.push_back(t);
    return out;
}

template <class T>
void Node::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        if (firstOnly && !out.empty()) return;
        child->collectInChildren(out, includeInactive, firstOnly);
    }
}

template <class T>
T* Node::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> Node::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* Node::getComponentInParent(bool includeInactive) const {
    for (const Node* n = this; n; n = n->parent()) {
        if (!includeInactive && !n->activeInHierarchy()) continue;
        if (auto* t = n->getComponent<T>()) return t;
    }
    return nullptr;
}

}  // namespace engine
