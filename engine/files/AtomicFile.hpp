#pragma once
// Crash-safe file replacement shared by the file service and the user-defaults store.
#include <cstddef>
#include <string>

namespace zv {

/// Replaces `path` with `size` bytes: writes a temporary file beside it, fsyncs it, renames it
/// over `path` and fsyncs the directory, so after a crash at any instant `path` holds either the
/// old or the new content. False (and the old file untouched) on failure; `error` gets the reason.
bool replaceFileAtomically(const std::string& path, const void* data, size_t size, std::string* error = nullptr);

/// The prefix of the temporary files `replaceFileAtomically` leaves behind when killed mid-write.
std::string atomicTempPrefix(const std::string& path);

}  // namespace zv
