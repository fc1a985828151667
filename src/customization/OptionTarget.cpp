/*
 * Looks up a garment node by path under the character's model root and reports failures to the
 * log. The reference found on the way is kept in the caller's Ref, so later calls skip the parent
 * search. Callers must handle null, which covers a missing reference, model root or node.
 */
#include "customization/OptionTarget.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "simulation/AnimatorReference.h"
#include "simulation/Util.h"

namespace game {

engine::Node* findOptionTarget(engine::Node& option, engine::Ref<AnimatorReference>& animatorRef,
                               const std::string& targetPath, const engine::Node* oldTarget,
                               bool logMissing) {
    if (!animatorRef) {
        // The search begins at the parent, so an option without one finds no reference here.
        if (engine::Node* parent = option.parent())
            animatorRef = parent->getComponentInParent<AnimatorReference>(true);
    }
    if (!animatorRef || !animatorRef->modelRoot) {
        if (logMissing)
            engine::log::error(option.name() + ": Animator Ref is required if path is used");
        return nullptr;
    }
    // An option named after its garment needs no path of its own.
    const std::string path = targetPath.empty() ? option.name() : targetPath;
    engine::Node& root = *animatorRef->modelRoot;
    engine::Node* found = root.find(path);
    if (!found && logMissing) {
        engine::log::error(option.name() + ": Could not find " + path + " under " + root.name());
        if (oldTarget) engine::log::error(Util::GetPath(*oldTarget));
    }
    return found;
}

void logMissingTarget(const engine::Node& option, std::string_view what) {
    engine::log::error(Util::GetPath(option) + std::string(what));
}

}  // namespace game
