#pragma once

#include <memory>
#include <unordered_map>

namespace engine {

class Object;

// The identity of a node or component that weak references share. It outlives the
// object and reads as empty once the object is gone.
struct Handle {
    Object* target = nullptr;
};

// While a template is being copied, every handle inside the copied subtree maps to the
// handle of its copy, so that references copied along with the components land in the
// copy instead of the template.
class CloneContext {
  public:
    CloneContext();
    ~CloneContext();
    CloneContext(const CloneContext&) = delete;
    CloneContext& operator=(const CloneContext&) = delete;

    // Reserves the handle that the copy of `original` will own.
    void reserve(const std::shared_ptr<Handle>& original);
    std::shared_ptr<Handle> mapped(const std::shared_ptr<Handle>& original) const;

    static CloneContext* current();
    // The handle a reference copied now must point to.
    static std::shared_ptr<Handle> remap(const std::shared_ptr<Handle>& original);

  private:
    std::unordered_map<const Handle*, std::shared_ptr<Handle>> map_;
    CloneContext* previous_;
};

// Base of nodes and components: gives them an identity that weak references track.
class Object {
  public:
    Object();
    // A copy gets a new identity (the one reserved for it when a template is copied).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    const std::shared_ptr<Handle>& handle() const { return handle_; }

  protected:
    // Takes on an identity reserved beforehand (the copy of a template's node).
    explicit Object(std::shared_ptr<Handle> reserved);

  private:
    std::shared_ptr<Handle> handle_;
};

}  // namespace engine
