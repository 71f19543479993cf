#pragma once
// A file the device keeps (the record file, the attempt file) that turns out damaged is moved
// aside to its name + ".damaged-" + the UTC time it was found, so the data can still be
// recovered; the newest five such copies of each file are kept. Logged, never shown.
#include <string>

namespace ward {

struct DamagedFile {
    static constexpr int MaxKept = 5;
    static constexpr const char* Infix = ".damaged-";

    // Moves `path` aside (removes it when it cannot be moved) and prunes older copies.
    static void MoveAside(const std::string& path, const std::string& why);
};

}  // namespace ward
