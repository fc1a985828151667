/*
 * Maps a Status to the name of its enumerator as static text; a value outside the enumeration
 * falls past the switch and yields "Unavailable", so the result is never null.
 */
#include "engine/services/GameServicesClient.h"

namespace engine::services {

const char* toString(Status status) {
    switch (status) {
        case Status::Success:
            return "Success";
        case Status::NotSignedIn:
            return "NotSignedIn";
        case Status::NotFound:
            return "NotFound";
        case Status::Conflict:
            return "Conflict";
        case Status::BadRequest:
            return "BadRequest";
        case Status::Unavailable:
            return "Unavailable";
    }
    return "Unavailable";
}

}  // namespace engine::services
