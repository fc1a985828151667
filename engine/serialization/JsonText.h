#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Parses JSON text without letting an exception out: nullopt and the reason in *error
// ("offset N: expected ..."), for broken syntax and for numbers beyond double range alike.
template <class Json>
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const typename Json::parse_error& e) {
        if (error) {
            *error = "offset " + std::to_string(e.byte > 0 ? e.byte - 1 : 0) +
                     ": expected JSON text (" + e.what() + ")";
        }
    } catch (const typename Json::exception& e) {
        if (error)
            *error =
                std::string("offset 0: expected JSON text whose numbers fit (") + e.what() + ")";
    }
    return std::nullopt;
}

}  // namespace engine
