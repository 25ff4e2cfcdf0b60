#pragma once
// The run over drives and lines: every slave of a list on every line of a list. Lines run in parallel,
// each in its own thread with its own port slot; on one line a LineScheduler decides how the drives take
// their turns: OneDriveAfterAnother, as the bus requires of a master that waits for each reply, or
// InterleavedDrives (commission/line_turns.h), where one drive waits out a pause while the line serves
// another; the callers are the same for both.
//
// What a line does is the caller's: a LineWork opens the line, runs one drive, reports a line that did
// not open, and closes it. The run holds no text and prints nothing; results stay with the caller's
// work objects.

#include "serial/port_text.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexlor {

class LinePauses; // commission/line_turns.h

// One typed line (vexlorctl --port, an item of a line list): the text as typed, which messages name,
// and the target it was read into, which is opened as it is (OpenLine, serial/port_table.h).
struct PortLine {
    std::string text;
    PortTextTarget target;
};

// The line a typed port text names by the port text rule (serial/port_text.h), where for COMn n is 1
// to 30 written in digits only: the window reads "COM1abc" as COM1, a script should hear about it.
// Nothing, with why in problem ("'COM0' is not a port: ..."), for a text that names no port. Checked,
// and read once, before anything is opened.
std::optional<PortLine> ReadPortOption(const std::string &text, std::string &problem);

// Whether a port text names several lines (a comma-separated list).
bool IsLineListText(const std::string &text);

// The lines of a list, in order, each read into its target; nothing, with the reason in error, for an
// empty item, a line given twice, or an item that names no port (ReadPortOption).
std::optional<std::vector<PortLine>> ParseLineList(const std::string &text, std::string &error);

// The drives of a run: every slave, in this order, on every line.
struct RunPlan {
    std::vector<std::string> lines; // port texts; one thread each when there are several
    std::vector<std::uint8_t> slaves;
};

// One line's part of a run. Its calls come from one thread: the line's own, or the caller's for a run
// of one line.
class LineWork {
  public:
    virtual ~LineWork() = default;
    // Opens the line before its first drive; false when it cannot be opened.
    virtual bool Open() = 0;
    // Runs the command for slave on the open line.
    virtual void RunDrive(std::uint8_t slave) = 0;
    // The same, for a scheduler that interleaves the drives of the line (commission/line_turns.h): called
    // from a thread per drive, with the drive's pauses to be taken through pauses, so the line serves
    // the others meanwhile. A work that does not take it runs each drive whole in its turn.
    virtual void RunDrive(std::uint8_t slave, LinePauses &pauses) {
        static_cast<void>(pauses);
        RunDrive(slave);
    }
    // Stands for RunDrive of each slave of a line that did not open.
    virtual void LineFailed(std::uint8_t slave) = 0;
    // Closes the line after its last drive (only after a successful Open).
    virtual void Close() = 0;
};

// How the drives of one open line take their turns.
class LineScheduler {
  public:
    virtual ~LineScheduler() = default;
    // Runs every slave on line, each once, and returns when all are done.
    virtual void RunDrives(LineWork &line, const std::vector<std::uint8_t> &slaves) = 0;
};

// The drives in the order given, each to its end before the next begins.
class OneDriveAfterAnother : public LineScheduler {
  public:
    void RunDrives(LineWork &line, const std::vector<std::uint8_t> &slaves) override;
};

// Gives the work of line number index of the plan (called on the calling thread, for every line in
// order, before any line starts).
using LineWorkFactory = std::function<std::unique_ptr<LineWork>(std::size_t index)>;

// Runs plan: opens each line, lets scheduler run its drives, closes it; a line that does not open has
// LineFailed for each of its slaves. Several lines run in parallel, one thread each, and the call
// returns when all have ended; a plan of one line runs on the calling thread. Returns the work objects,
// in the plan's order, for the caller to collect its results from.
std::vector<std::unique_ptr<LineWork>> RunOverLines(const RunPlan &plan, const LineWorkFactory &makeLine,
                                                    LineScheduler &scheduler);

} // namespace vexlor
