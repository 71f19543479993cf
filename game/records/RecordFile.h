#pragma once
// The record file's bytes: a serialization stream whose root object is one string, the JSON text
// of the record list. Files written by earlier installs must keep reading, so the layout is fixed:
//   header record (type 0, root id 1, header id -1, version 1.0), 17 bytes
//   string record (type 6, object id 1, length as 7-bit groups, UTF-8 bytes)
//   end record (type 11)
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/GameRecordInfo.h"

namespace ward {

class RecordFile {
public:
    struct Decoded {
        std::optional<std::vector<GameRecordInfo>> records;  // nothing: damaged
        std::string error;                                    // what was wrong, for the log
    };

    static std::string Encode(const std::vector<GameRecordInfo>& records);
    static Decoded Decode(std::string_view bytes);

    // The JSON text alone: one line, members in field order, dates as "\/Date(ms+hhmm)\/".
    static std::string ToJson(const std::vector<GameRecordInfo>& records);
    // Members in any order, unknown ones ignored, missing ones keep the defaults. An empty text
    // or the literal null is an empty list.
    static Decoded FromJson(std::string_view json);
    // Reads one record object given as JSON text (the command line's `records add`).
    static Decoded RecordFromJson(std::string_view json);

    // "/Date(1557800625123+0800)/" with the device zone's offset at that instant.
    static std::string FormatDate(RecordDate date);
    // Accepts an offset or none; the offset does not change the instant.
    static std::optional<RecordDate> ParseDate(std::string_view text);
};

}  // namespace ward
