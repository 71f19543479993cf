/*
 * Writes to the target path plus .tmp, flushes, then renames, removing the temporary file when
 * writing or renaming fails.
 */
#include "engine/platform/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/platform/Log.h"

namespace engine {

std::function<void(const std::filesystem::path&)> AtomicFile::beforeRename;

namespace {

// write may take fewer bytes than asked, so this loops over the rest: 10 bytes with 4 taken leaves
// 6. A call interrupted by a signal is retried; other errors return false.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

bool AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes) {
    std::error_code ec;
    // A bare file name has an empty parent path, which cannot be created or opened as a folder, so
    // the current one is named explicitly.
    std::filesystem::path dir = path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    std::filesystem::create_directories(dir, ec);
    std::filesystem::path temp = path;
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Error("cannot write {}: {}", temp.string(), std::strerror(errno));
        return false;
    }
    // The content must reach the disk before the rename, or a crash could leave the final name on
    // an incomplete file.
    bool ok = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    // Saved here because close may overwrite errno.
    int err = errno;
    ::close(fd);
    if (!ok) {
        Log::Error("cannot write {}: {}", temp.string(), std::strerror(err));
        std::filesystem::remove(temp, ec);
        return false;
    }
    if (beforeRename) beforeRename(temp);
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("cannot replace {}: {}", path.string(), std::strerror(errno));
        std::filesystem::remove(temp, ec);
        return false;
    }
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace engine
