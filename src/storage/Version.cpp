/*
 * Holds a single record shared by the whole program: set replaces it whole, store refills it field
 * by field, and exists tests its digest.
 */
#include "storage/Version.h"

namespace game {

Version::VersionData_v1 Version::_v;

const Version::VersionData_v1& Version::store(const std::string& s) {
    _v.major = major;
    _v.minor = minor;
    _v.build = build;
    _v.m = s;
    return _v;
}

void Version::set(const VersionData_v1& v) {
    _v = v;
}

bool Version::exists(const std::string& s) {
    return _v.m && *_v.m == s;
}

}  // namespace game
