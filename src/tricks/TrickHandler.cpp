#include "tricks/TrickHandler.h"

namespace game {

TrickHandler::ThrowType TrickHandler::getThrowType(bool same, bool low) {
    if (low) return ThrowType::LOW;
    return same ? ThrowType::SAME_HAND : ThrowType::CROSS;
}

}  // namespace game
