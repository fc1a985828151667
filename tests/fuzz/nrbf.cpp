// Any bytes through the stream reader; what it accepts must encode, decode again and
// encode to the same bytes. The inspector prints whatever the reader accepts.
#include <cstdint>

#include "FuzzCheck.h"
#include "engine/serialization/NrbfReader.h"
#include "engine/serialization/NrbfWriter.h"
#include "storage/Inspector.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    using namespace engine::nrbf;
    const std::span<const std::uint8_t> bytes(data, size);
    const ReadResult first = NrbfReader::read(bytes);
    FUZZ_CHECK(first.message || first.error.offset <= size);
    if (first.message) {
        FUZZ_CHECK(first.endOffset <= size);
        const std::vector<std::uint8_t> encoded = NrbfWriter::write(*first.message);
        const ReadResult second = NrbfReader::read(encoded);
        FUZZ_CHECK(second.message);
        FUZZ_CHECK(second.endOffset == encoded.size());
        FUZZ_CHECK(NrbfWriter::write(*second.message) == encoded);
    }
    const game::Inspector::Result inspected = game::Inspector::inspect(bytes);
    FUZZ_CHECK(inspected.ok == inspected.error.empty());
    return 0;
}
