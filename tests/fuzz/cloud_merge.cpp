// The cloud blob merged into a save record: finished levels are never lost, and a blob
// that is refused changes nothing.
#include <cstdint>

#include "FuzzCheck.h"
#include "storage/CloudSave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietLog();
    using game::CloudSave;
    game::Version::GameData_v8 record;
    for (std::size_t k = 0; k < record.l.size(); k += 3) record.l[k] = true;
    record.ca.fill(2);
    const game::Version::GameData_v8 before = record;
    const std::string_view blob(reinterpret_cast<const char*>(data), size);
    if (CloudSave::merge(record, blob)) {
        for (std::size_t k = 0; k < record.l.size(); ++k) FUZZ_CHECK(!before.l[k] || record.l[k]);
        const auto cloud = CloudSave::fromJson(blob);
        FUZZ_CHECK(cloud && record.ca == cloud->ca);
        FUZZ_CHECK(CloudSave::fromJson(CloudSave::toJson(*cloud)) == cloud);
    } else {
        FUZZ_CHECK(record == before);
    }
    return 0;
}
