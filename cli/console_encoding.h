#pragma once
// The texts vexlorctl prints are UTF-8 (the echo lines' Chinese prefixes among them).

namespace vexlor::cli {

// Makes the console show UTF-8 output as such; call it before anything is printed. POSIX terminals
// take the bytes as they are (nothing to do). On Windows the console is switched to code page 65001 and
// standard output and error, where they are the console, pass bytes unchanged in whole buffers (flushed
// by std::endl, std::cerr and at exit). Output into a pipe or a file is never converted.
void UseUtf8ConsoleOutput();

} // namespace vexlor::cli
