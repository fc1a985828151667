// Configuration files: whatever decodes must survive being written and read again.
#include <cstdint>

#include "FuzzCheck.h"
#include "editor/EditorFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    using game::EditorFiles;
    std::string error;
    const auto decoded =
        EditorFiles::decodeConfig(std::span<const std::uint8_t>(data, size), &error);
    FUZZ_CHECK(decoded || !error.empty());
    if (decoded) {
        const auto bytes = EditorFiles::encodeConfig(*decoded);
        // 186 bytes of fixed records, then the name with its length prefix.
        std::size_t prefix = 1;
        for (std::size_t n = decoded->name.size(); n >= 128; n >>= 7) ++prefix;
        FUZZ_CHECK(bytes.size() == 186 + prefix + decoded->name.size());
        const auto again = EditorFiles::decodeConfig(bytes);
        FUZZ_CHECK(again && *again == *decoded);
    }
    return 0;
}
