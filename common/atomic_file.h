#pragma once
// Whole writes to a descriptor (POSIX), and the durable part of an atomic file write: the whole text
// into an open temporary file, flushed to the disk and closed, before the caller gives it its final
// name (a rename over the old file, or a link that never replaces one). Not built for Windows, whose
// programs write files with their own calls.

#include <cstddef>
#include <string_view>

namespace vexlor {

// Writes all size bytes at data (or all of text) to the descriptor fd, going on after short writes
// and EINTR. Returns false with errno set when a write fails or writes nothing.
bool WriteAll(int fd, const void *data, std::size_t size);
bool WriteAll(int fd, std::string_view text);

// WriteAll, then fsync, then close. fd is closed in every case. Returns false with errno set by the
// first step that failed; the file then may hold only part of text.
bool WriteSyncAndClose(int fd, std::string_view text);

} // namespace vexlor
