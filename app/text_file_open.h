#pragma once
// Opening an exported file for writing, one file per platform (text_file_open_posix.cpp,
// text_file_open_win32.cpp); text_file.cpp writes it the same way on both.

#include <cstdio>
#include <string>

namespace vexlor::app {

// Opens the UTF-8 path for writing in binary mode, truncating an existing file. Returns nullptr with
// errno set when the system refuses.
std::FILE *OpenForWriting(const std::string &path);

} // namespace vexlor::app
