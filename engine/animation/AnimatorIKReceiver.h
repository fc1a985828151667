#pragma once

namespace engine {

// A component on the animator's node that also derives from this class takes part in
// the IK pass: after the state behaviours of each layer that asks for IK, the animator
// calls onAnimatorIK on every such component that is active and enabled. Goals set here
// apply to this frame only.
class AnimatorIKReceiver {
  public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void onAnimatorIK(int layerIndex) = 0;
};

}  // namespace engine
