#pragma once

namespace engine {

class Animator;
struct AnimatorStateInfo;

// Code attached to a state of a controller. Each animator that runs the controller gets
// its own instances, created with the animator's controller and kept as long as it, so
// fields persist from one visit of the state to the next.
//
// Per frame: onStateEnter when the layer starts going to the state (the first frame of a
// transition into it), onStateUpdate every frame the state plays (also the frame it was
// entered and while it blends in or out), onStateExit once the layer has fully left it.
// onStateMove after the pose, onStateIK in the IK pass of layers that ask for one.
class StateMachineBehaviour {
  public:
    virtual ~StateMachineBehaviour() = default;

    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateMove(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
    virtual void onStateIK(Animator&, const AnimatorStateInfo&, int /*layerIndex*/) {}
};

}  // namespace engine
