/*
 * Replaces a file by writing the new bytes to a temporary file in the same directory and renaming
 * it over the target. Each step runs only if the ones before it succeeded, and a failure before or
 * at the rename removes the temporary file and leaves the target alone.
 */
#include "engine/files/AtomicFile.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace zv {

namespace {

// "a.txt" gives ".", "/a.txt" gives "/" and "/x/a.txt" gives "/x".
std::string directoryOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() may accept fewer bytes than asked, so it loops over the rest and retries when a signal
// interrupts. Zero bytes succeed at once.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Reads errno, so call it before anything else can change it.
void setError(std::string* error, const char* what) {
    if (error) *error = std::string(what) + ": " + std::strerror(errno);
}

}  // namespace

std::string atomicTempPrefix(const std::string& path) { return path + ".tmp-"; }

bool replaceFileAtomically(const std::string& path, const void* data, size_t size, std::string* error) {
    if (path.empty() || path.back() == '/') {
        if (error) *error = "not a file path";
        return false;
    }
    // pid + counter keeps two writers of the same file (or a stale leftover) from colliding.
    static std::atomic<unsigned> counter{0};
    const std::string temp = atomicTempPrefix(path) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL makes the open fail instead of writing into a file that already exists.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(error, "create");
        return false;
    }
    bool ok = writeAll(fd, static_cast<const char*>(data), size);
    if (!ok) setError(error, "write");
    // The data must reach the disk before the rename, or a crash could leave the new name on
    // incomplete content.
    if (ok && ::fsync(fd) != 0) {
        setError(error, "fsync");
        ok = false;
    }
    // Closes on failure too, but keeps the first error as the reported one.
    if (::close(fd) != 0 && ok) {
        setError(error, "close");
        ok = false;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
        setError(error, "rename");
        ok = false;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    // The rename itself is only durable once the directory entry is on disk.
    const int dir = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    // The new content is already in place, so a failed directory sync does not change the result.
    return true;
}

}  // namespace zv
