#pragma once
// Where a command's output goes. Normally straight to standard output and standard error. While lines
// run in parallel (cli/line_list.h), each drive's run on a line thread collects its output, and the
// whole of it goes out at once when the drive is done, so that the lines' outputs never interleave
// inside one drive's part.

#include <iosfwd>
#include <sstream>

namespace vexlor::cli {

// The standard output of the drive this thread runs (a collected buffer during a DriveOutput), else
// std::cout.
std::ostream &Out();
// The same for standard error.
std::ostream &Err();
// printf into Out().
void OutPrintf(const char *format, ...)
#if defined(__GNUC__)
    __attribute__((format(gnu_printf, 1, 2)))
#endif
    ;

// Where progress, notes and the paths of backups go: standard output while it carries only such lines
// (text format), standard error while it carries data in a machine format (--format json|csv), and
// nowhere with -q, which leaves only the data and the errors.
void SetQuiet(bool quiet);
bool Quiet();
void SetMachineFormat(bool machine);
std::ostream &Talk();

// Collects what Out() and Err() take on this thread while it lives, and writes it out (standard output
// first, then standard error, under one lock for the whole process) when it ends or on Release().
class DriveOutput {
  public:
    DriveOutput();
    ~DriveOutput() { Release(); }
    DriveOutput(const DriveOutput &) = delete;
    DriveOutput &operator=(const DriveOutput &) = delete;
    void Release();

  private:
    std::ostringstream out_, err_;
    bool released_ = false;
};

} // namespace vexlor::cli
