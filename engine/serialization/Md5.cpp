/*
 * Computes MD5 digests with the implementation that JS_WEB selects at build time; hexDigest passes
 * the same digest through Hex.
 */
#include "engine/serialization/Md5.h"

#ifdef JS_WEB
#include "engine/serialization/PortableMd5.h"
#else
#include <md5.h>
#endif

#include "engine/serialization/Hex.h"

namespace engine {

Md5::Digest Md5::digest(std::span<const std::uint8_t> bytes) {
#ifdef JS_WEB
    return PortableMd5::digest(bytes);
#else
    MD5_CTX context;
    MD5Init(&context);
    // An empty span may carry a null pointer, so it is not handed on.
    if (!bytes.empty()) MD5Update(&context, bytes.data(), bytes.size());
    Digest out{};
    MD5Final(out.data(), &context);
    return out;
#endif
}

std::string Md5::hexDigest(std::span<const std::uint8_t> bytes) {
    return Hex::encode(digest(bytes));
}

}  // namespace engine
