#pragma once

#include "engine/ui/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A push button: a press and release over it is a click.
class Button : public Selectable {
  public:
    Event<>& onClick() { return onClick_; }

  protected:
    void onPointerClick(const PointerEventData& e) override;

  private:
    Event<> onClick_;
};

}  // namespace engine
