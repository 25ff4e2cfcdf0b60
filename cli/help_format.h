#pragma once
// vexlorctl's --help, wrapped to the terminal: an option's or a command's description continues under
// itself, a paragraph of the description or the footer under its own indent.

#include <cstddef>
#include <memory>
#include <string>

namespace CLI {
class Formatter;
}

namespace vexlor::cli {

// The width the help is wrapped to: COLUMNS when it holds a number, else the width of the terminal
// (the console window on Windows) on standard output, else 80 (a pipe or a file). Never below 40.
std::size_t HelpWidth();

// text with each line longer than width broken at blanks. The continuation of a line starts at the
// line's own indent plus hang; with hang 0, a line that is an entry of a list ("  1  the drive ...",
// its text after a gap of two blanks) continues under its text. A word longer than the room stays whole.
std::string WrapLines(const std::string &text, std::size_t width, std::size_t hang = 0);

// The formatter that wraps to width; install it on the program before its commands are added, which
// take it over.
std::shared_ptr<CLI::Formatter> WrappingFormatter(std::size_t width);

} // namespace vexlor::cli
