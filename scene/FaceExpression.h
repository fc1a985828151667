#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Animator;
class Node;
}  // namespace engine

namespace game {

// Moves the brows and mouth (and shows tears) with what the body is doing: crying after
// a drop, laughing, cheering after a win. Touches the face only when the expression
// changes.
class FaceExpression : public engine::Component {
  public:
    enum class Expression { Neutral, Cry, Laugh, Cheer };

    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> mouth, leftBrow, rightBrow, tears;

    void awake() override;
    void update() override;
    void show(Expression e);
    Expression current() const { return current_; }

  private:
    Expression current_ = Expression::Neutral;
    bool shown_ = false;
};

}  // namespace game
