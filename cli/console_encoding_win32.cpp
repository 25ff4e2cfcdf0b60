// UTF-8 on the Windows console (cli/run_output.h); POSIX terminals need nothing.
#include "cli/run_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

namespace vexlor::cli {
namespace {

// Big enough for everything the tool prints between two flushes, so no UTF-8 sequence is cut in two.
constexpr std::size_t kConsoleBufferBytes = 64 * 1024;

// In text mode the C runtime hands a console one byte at a time, taken as a character of the ANSI code
// page; in binary mode with a full buffer each flush reaches the console whole, as UTF-8.
void PassUtf8ToConsole(std::FILE *stream, DWORD standardHandle) {
    DWORD mode = 0;
    if (!::GetConsoleMode(::GetStdHandle(standardHandle), &mode))
        return; // a pipe or a file: the bytes go out as they are
    _setmode(_fileno(stream), _O_BINARY);
    std::setvbuf(stream, nullptr, _IOFBF, kConsoleBufferBytes);
}

} // namespace

void UseUtf8ConsoleOutput() {
    ::SetConsoleOutputCP(CP_UTF8);
    PassUtf8ToConsole(stdout, STD_OUTPUT_HANDLE);
    PassUtf8ToConsole(stderr, STD_ERROR_HANDLE);
}

} // namespace vexlor::cli
