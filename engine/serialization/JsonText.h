#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// What one kind of JSON text may hold: arrays and objects inside one another, and members of
// one object. Text beyond them is refused while it is read, before any tree is built: a deep
// tree would be copied and freed by recursion, and an ordered object finds its keys by
// linear search.
struct JsonLimits {
    int maxDepth = 64;
    std::size_t maxMembers = 10000;
};

namespace detail {
struct JsonBeyondLimits {
    std::string what;
};
}  // namespace detail

// Parses JSON text without letting an exception out: nullopt and the reason in *error
// ("offset N: expected ..."), for broken syntax, for numbers beyond double range and for
// text beyond the limits alike.
template <class Json>
std::optional<Json> parseJson(std::string_view text, std::string* error = nullptr,
                              JsonLimits limits = {}) {
    // Members counted per open object; arrays push a marker that counts nothing.
    std::vector<std::size_t> members;
    const auto check = [&](int depth, nlohmann::detail::parse_event_t event, Json&) {
        using Event = nlohmann::detail::parse_event_t;
        if (event == Event::object_start || event == Event::array_start) {
            if (depth >= limits.maxDepth)
                throw detail::JsonBeyondLimits{"nested at most " + std::to_string(limits.maxDepth) +
                                               " deep"};
            members.push_back(0);
        } else if (event == Event::object_end || event == Event::array_end) {
            if (!members.empty()) members.pop_back();
        } else if (event == Event::key && !members.empty() &&
                   ++members.back() > limits.maxMembers) {
            throw detail::JsonBeyondLimits{"with at most " + std::to_string(limits.maxMembers) +
                                           " members in an object"};
        }
        return true;
    };
    try {
        return Json::parse(text.begin(), text.end(), check);
    } catch (const detail::JsonBeyondLimits& beyond) {
        if (error) *error = "offset 0: expected JSON text " + beyond.what;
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
