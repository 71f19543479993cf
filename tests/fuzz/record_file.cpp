// Record file reader: the bytes of "GameRecord.sav" in, the record list out. Whatever reads must
// write back and read again to the same records, or a save would change them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string_view>

#include "game/records/RecordFile.h"

namespace {
void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "record file: %s\n", what);
        std::abort();
    }
}

void RoundTrip(const std::vector<ward::GameRecordInfo>& records) {
    auto again = ward::RecordFile::Decode(ward::RecordFile::Encode(records));
    Check(again.records.has_value(), "a file we wrote does not read back");
    Check(again.records->size() == records.size(), "the record count changed on a round trip");
    for (std::size_t i = 0; i < records.size(); ++i)
        Check((*again.records)[i].SameContent(records[i]), "a record changed on a round trip");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto file = ward::RecordFile::Decode(bytes);
    Check(file.records.has_value() != !file.error.empty(), "a decode must give records or an error");
    if (file.records) RoundTrip(*file.records);
    // The same bytes as the JSON text alone (the file's payload, and `records add`).
    auto json = ward::RecordFile::FromJson(bytes);
    if (json.records) RoundTrip(*json.records);
    auto one = ward::RecordFile::RecordFromJson(bytes);
    if (one.records) RoundTrip(*one.records);
    return 0;
}
