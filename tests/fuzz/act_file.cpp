// Recorded acts: whatever decodes must survive being written and read again unchanged.
#include <cstdint>

#include "FuzzCheck.h"
#include "recording/ActRecording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    const std::span<const std::uint8_t> bytes(data, size);
    std::string error;
    const auto decoded = game::ActRecording::decode(bytes, &error);
    FUZZ_CHECK(decoded || !error.empty());
    if (decoded) {
        const std::vector<std::uint8_t> again = decoded->encode();
        // Equal sizes mean that decode may not accept trailing bytes which encode would drop. Only
        // the length is compared with the input; the content is checked by decoding the new bytes
        // again.
        FUZZ_CHECK(again.size() == size);
        const auto back = game::ActRecording::decode(again);
        FUZZ_CHECK(back && *back == *decoded);
    }
    return 0;
}
