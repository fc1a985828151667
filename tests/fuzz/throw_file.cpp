// Custom throw files: whatever decodes must survive being written and read again.
#include <cstdint>

#include "FuzzCheck.h"
#include "editor/EditorFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    using game::EditorFiles;
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const auto decoded = EditorFiles::decodeThrow(bytes, &error);
    FUZZ_CHECK(decoded || !error.empty());
    if (decoded) {
        const auto again = EditorFiles::decodeThrow(EditorFiles::encodeThrow(*decoded));
        FUZZ_CHECK(again && *again == *decoded);
    }
    // The same bytes as bare JSON text, the way the files' payload is read.
    const auto text =
        EditorFiles::fromJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (text) {
        const auto again = EditorFiles::fromJson(EditorFiles::toJson(*text));
        FUZZ_CHECK(again && *again == *text);
    }
    return 0;
}
