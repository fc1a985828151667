/*
 * Ties identity to lifetime: an object points its shared handle at itself when built and clears it
 * on destruction. Copy contexts stack through g_current and previous_, so they must end in reverse
 * order; the innermost one supplies the handles for copied objects and references.
 */
#include "engine/core/Object.h"

namespace engine {
namespace {
CloneContext* g_current = nullptr;
}

CloneContext::CloneContext() : previous_(g_current) {
    g_current = this;
}
CloneContext::~CloneContext() {
    g_current = previous_;
}

void CloneContext::reserve(const std::shared_ptr<Handle>& original) {
    // A second reservation for the same original keeps the first handle.
    if (original) map_.emplace(original.get(), std::make_shared<Handle>());
}

std::shared_ptr<Handle> CloneContext::mapped(const std::shared_ptr<Handle>& original) const {
    if (!original) return nullptr;
    auto it = map_.find(original.get());
    return it == map_.end() ? nullptr : it->second;
}

CloneContext* CloneContext::current() {
    return g_current;
}

std::shared_ptr<Handle> CloneContext::remap(const std::shared_ptr<Handle>& original) {
    if (!g_current || !original) return original;
    auto copy = g_current->mapped(original);
    return copy ? copy : original;
}

Object::Object() : handle_(std::make_shared<Handle>()) {
    handle_->target = this;
}

Object::Object(const Object& other) {
    if (auto* ctx = CloneContext::current()) handle_ = ctx->mapped(other.handle_);
    // Outside a context, or when nothing was reserved, the copy gets a fresh identity.
    if (!handle_) handle_ = std::make_shared<Handle>();
    handle_->target = this;
}

Object::Object(std::shared_ptr<Handle> reserved) : handle_(std::move(reserved)) {
    if (!handle_) handle_ = std::make_shared<Handle>();
    handle_->target = this;
}

Object::~Object() {
    handle_->target = nullptr;
}

}  // namespace engine
