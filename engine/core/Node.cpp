/*
 * Implements the scene tree: each node owns its children and components, and holds a local pose
 * from which its world pose is worked out on demand. Setters change the local pose and mark the
 * cached world values of the subtree as stale; the next read recomputes them, refreshing the
 * ancestors first. Moving or switching a node also updates the cached hierarchy flag, and the
 * scene is told when that flag flips.
 */
#include "engine/core/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Scene.h"
#include "engine/math/Euler.h"

namespace engine {

Node::Node(Scene& scene, std::string name, std::shared_ptr<Handle> reserved)
    : Object(std::move(reserved)), scene_(&scene), name_(std::move(name)) {}

Node::~Node() {
    // Children go first so that nothing below outlives the node it hangs from.
    children_.clear();
    components_.clear();
}

Node* Node::parent() const {
    if (!parent_ || !parent_->parent_) return nullptr;  // the hidden root has no parent
    return parent_;
}

Node* Node::child(std::size_t index) const {
    return index < children_.size() ? children_[index].get() : nullptr;
}

std::vector<Node*> Node::children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

int Node::siblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (std::size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::setSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int from = siblingIndex();
    // The index is the place in the finished list. With A, B, C, moving A to 2 first leaves B, C
    // and then inserts at 2, giving B, C, A. The clamp to size - 1 keeps the insertion valid after
    // the erase.
    const int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    auto self = std::move(sib[from]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(self));
}

// A node counts as a child of itself, which is how setParent also rejects a node as its own
// parent.
bool Node::isChildOf(const Node& ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == &ancestor) return true;
    return false;
}

void Node::setParent(Node* newParent, bool worldPositionStays) {
    Node* target = newParent ? newParent : &scene_->root();
    if (target == parent_) return;
    assert(!target->isChildOf(*this) && "a node cannot become its own descendant");
    if (target->isChildOf(*this)) return;

    // The old flag and world pose have to be read before the move, while parent_ still leads to
    // the old parent.
    const bool wasActive = activeInHierarchy();
    const glm::vec3 worldPos = position();
    const glm::quat worldRot = rotation();
    const glm::vec3 worldScale = lossyScale();

    auto& from = parent_->children_;
    auto it =
        std::find_if(from.begin(), from.end(), [this](const auto& c) { return c.get() == this; });
    // Ownership is taken out before the erase; erasing the slot while it still held the node would
    // destroy it.
    std::unique_ptr<Node> self = std::move(*it);
    from.erase(it);
    target->children_.push_back(std::move(self));
    parent_ = target;
    // The cached pose was built from the old parent, so it is dropped even when the local pose
    // stays as it is.
    transformChanged();
    refreshActiveInHierarchy();

    if (worldPositionStays) {
        setPosition(worldPos);
        setRotation(worldRot);
        // Dividing by the new parent's scale keeps the size: world 6 under a parent of 2 gives
        // local 3. An axis where the parent's scale is 0 takes the world value unchanged, avoiding
        // a division by zero.
        const glm::vec3 ps = target->lossyScale();
        setLocalScale(glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                                ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                                ps.z != 0 ? worldScale.z / ps.z : worldScale.z));
    }
    // Comes last, so the scene sees the node with its final parent, pose and flag.
    if (wasActive != activeInHierarchy()) scene_->nodeActivationChanged(*this, wasActive);
}

// Takes one path part per round and goes down to the first live child of that name, without trying
// a later sibling if the rest of the path then fails. Empty parts are skipped, so "a//b" works
// like "a/b", and a path with no names gives nullptr rather than this node.
Node* Node::find(std::string_view path) const {
    const Node* current = this;
    while (!path.empty() && current) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const Node* next = nullptr;
        for (const auto& c : current->children_) {
            if (c->name_ == part && !c->destroyPending_) {
                next = c.get();
                break;
            }
        }
        current = next;
    }
    return const_cast<Node*>(current == this ? nullptr : current);
}

Node* Node::findInDescendants(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name && !c->destroyPending_) return c.get();
        if (Node* n = c->findInDescendants(name)) return n;
    }
    return nullptr;
}

std::string Node::path() const {
    if (!parent()) return name_;
    return parent()->path() + "/" + name_;
}

void Node::refreshActiveInHierarchy() {
    const bool active = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    // Descendants depend on this node through this flag alone, so if it hasn't changed, the
    // subtree is already right.
    if (active == activeInHierarchy_) return;
    activeInHierarchy_ = active;
    for (const auto& c : children_) c->refreshActiveInHierarchy();
}

void Node::setActive(bool active) {
    if (activeSelf_ == active) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshActiveInHierarchy();
    // Under an inactive parent activeSelf_ can change while the hierarchy flag stays false; the
    // scene isn't told then.
    if (wasActive != activeInHierarchy()) scene_->nodeActivationChanged(*this, wasActive);
}

Component& Node::attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    // The reference stays good after the move below, since moving a unique_ptr doesn't move the
    // object. The node, cloner and list entry are all in place before the scene hears of the
    // component.
    Component& ref = *component;
    ref.node_ = this;
    ref.cloner_ = cloner;
    components_.push_back(std::move(component));
    scene_->attached(ref);
    return ref;
}

// --- transform ---

glm::vec3 Node::localEulerAngles() const {
    return toEuler(localRotation_);
}
void Node::setLocalEulerAngles(const glm::vec3& d) {
    localRotation_ = fromEuler(d);
    transformChanged();
}

glm::mat4 Node::localMatrix() const {
    // Scaling the columns of the rotation and then setting the fourth column gives translation *
    // rotation * scale, so a point is scaled first and moved last.
    glm::mat4 m = glm::mat4_cast(localRotation_);
    m[0] *= localScale_.x;
    m[1] *= localScale_.y;
    m[2] *= localScale_.z;
    m[3] = glm::vec4(localPosition_, 1.0f);
    return m;
}

void Node::markWorldDirty() {
    // Set before visiting the children, to keep the rule that everything below a dirty node is
    // dirty.
    worldDirty_ = true;
    inverseDirty_ = true;
    for (const auto& c : children_) c->transformChanged();
}

// The same arithmetic as composing the chain from the top on every read, so a cached pose
// is bit for bit the one computed afresh.
void Node::updateWorld() const {
    // Reading the parent's pose refreshes it first, so a node never becomes clean under a dirty
    // parent. Top-level nodes take the other branch, and the hidden root's transform plays no
    // part.
    if (const Node* p = parent()) {
        const glm::mat4& parentWorld = p->localToWorld();
        world_ = parentWorld * localMatrix();
        worldPosition_ = glm::vec3(parentWorld * glm::vec4(localPosition_, 1.0f));
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
        // Multiplied axis by axis without regard to rotation: a parent of (2,1,1) and a child of
        // (3,1,1) give (6,1,1) however the child is turned.
        worldScale_ = p->lossyScale() * localScale_;
    } else {
        world_ = localMatrix();
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
    }
    worldDirty_ = false;
}

const glm::mat4& Node::localToWorld() const {
    if (worldDirty_) updateWorld();
    return world_;
}

const glm::mat4& Node::worldToLocal() const {
    // The inverse has its own flag because updateWorld leaves it stale; it is computed only when
    // someone asks for it.
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(localToWorld());
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

glm::vec3 Node::position() const {
    if (worldDirty_) updateWorld();
    return worldPosition_;
}

glm::quat Node::rotation() const {
    if (worldDirty_) updateWorld();
    return worldRotation_;
}

glm::vec3 Node::eulerAngles() const {
    return toEuler(rotation());
}

glm::vec3 Node::lossyScale() const {
    if (worldDirty_) updateWorld();
    return worldScale_;
}

void Node::setPosition(const glm::vec3& world) {
    const Node* p = parent();
    localPosition_ = p ? p->inverseTransformPoint(world) : world;
    transformChanged();
}

void Node::setRotation(const glm::quat& world) {
    const Node* p = parent();
    // Parent rotation * local rotation must equal the world rotation, hence the inverse on the
    // left.
    localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
    transformChanged();
}

void Node::setEulerAngles(const glm::vec3& d) {
    setRotation(fromEuler(d));
}

void Node::setPositionAndRotation(const glm::vec3& world, const glm::quat& rot) {
    setPosition(world);
    setRotation(rot);
}

glm::vec3 Node::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Node::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Node::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}

glm::vec3 Node::transformPoint(const glm::vec3& local) const {
    return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Node::inverseTransformPoint(const glm::vec3& world) const {
    return glm::vec3(worldToLocal() * glm::vec4(world, 1.0f));
}

glm::vec3 Node::transformDirection(const glm::vec3& local) const {
    return rotation() * local;
}

glm::vec3 Node::inverseTransformDirection(const glm::vec3& world) const {
    return glm::inverse(rotation()) * world;
}

glm::vec3 Node::transformVector(const glm::vec3& local) const {
    // With w = 0 the translation drops out but scale stays: at scale 2 and no rotation, (1,0,0)
    // becomes (2,0,0).
    return glm::vec3(localToWorld() * glm::vec4(local, 0.0f));
}

void Node::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // Compares the squared distance, so a target within about 1e-6 units, too close to give a
    // direction, leaves the rotation as it was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    setRotation(lookRotation(dir, worldUp));
}

}  // namespace engine
