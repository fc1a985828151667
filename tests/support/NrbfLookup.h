#pragma once

#include <stdexcept>
#include <string>
#include <variant>

#include "engine/serialization/Nrbf.h"

// Reading a decoded save the way its layout names things; a missing member throws, so a
// test fails with the member's name instead of reading past the end.
namespace savefile {

inline const engine::nrbf::ClassObject& root(const engine::nrbf::Message& m) {
    return std::get<engine::nrbf::ClassObject>(*m.find(m.rootId));
}

inline const engine::nrbf::Member& member(const engine::nrbf::ClassObject& c,
                                          const std::string& name) {
    for (const auto& mem : c.members)
        if (mem.name == name) return mem;
    throw std::runtime_error("no member " + name);
}

// The primitive array a member refers to.
inline const engine::nrbf::PrimitiveArray& arrayAt(const engine::nrbf::Message& m,
                                                   const engine::nrbf::Value& v) {
    return std::get<engine::nrbf::PrimitiveArray>(*m.find(std::get<engine::nrbf::Reference>(v).id));
}

}  // namespace savefile
