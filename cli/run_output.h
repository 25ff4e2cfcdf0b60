#pragma once
// Where a command's output goes. Each drive's session (cli/drive_session.h) has its own two streams:
// standard output and standard error themselves, or, while lines run in parallel, a DriveOutput that
// collects the drive's output and writes it out whole when the drive is done, so that the lines'
// outputs never interleave inside one drive's part.

#include <ostream>
#include <sstream>

namespace vexlor::cli {

// Makes the console show the UTF-8 that vexlorctl prints (the echo lines' Chinese prefixes among it) as
// such; call it before anything is printed. POSIX terminals take the bytes as they are. On Windows
// (cli/console_encoding_win32.cpp) the console is switched to code page 65001 and standard output and
// error, where they are the console, pass bytes unchanged in whole buffers (flushed by std::endl,
// std::cerr and at exit). Output into a pipe or a file is never converted.
#ifdef _WIN32
void UseUtf8ConsoleOutput();
#else
inline void UseUtf8ConsoleOutput() {}
#endif

// printf into stream.
void Printf(std::ostream &stream, const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(gnu_printf, 2, 3)))
#endif
    ;

// Where progress, notes and the paths of backups go (DriveSession::talk): standard output while it
// carries only such lines (text format), standard error while it carries data in a machine format
// (--format json|csv), and nowhere with -q, which leaves only the data and the errors.
void SetQuiet(bool quiet);
bool Quiet();
void SetMachineFormat(bool machine);
bool MachineFormat();

// Collects one drive's output, and writes it out (standard output first, then standard error, under one
// lock for the whole process) when it ends or on Release().
class DriveOutput {
  public:
    DriveOutput() = default;
    ~DriveOutput() { Release(); }
    DriveOutput(const DriveOutput &) = delete;
    DriveOutput &operator=(const DriveOutput &) = delete;
    std::ostream &out() { return out_; }
    std::ostream &err() { return err_; }
    void Release();

  private:
    std::ostringstream out_, err_;
    bool released_ = false;
};

// Writes text to standard error at once, under the lock of DriveOutput::Release.
void WriteErrorNow(const std::string &text);

} // namespace vexlor::cli
