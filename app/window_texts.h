#pragma once
// The window's texts in both languages, as one table: each row pairs a text as the program writes it
// (Chinese, as the windows are described) with its English text. Both window layers show the English
// through ui::ShownText (ui/shown_text.h) while the English window is chosen; the program itself, the
// echo lines of vexlorctl --trace and the logs keep the written texts.
//
// A row's texts may hold the markers {1} and {2}: the row then matches a text of that shape (an echo line
// with its bytes, a label with its numbers) and the English takes the same parts at its markers.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vexlor::app {

struct WindowTextRow {
    const char *written; // the text as the program writes it
    const char *english;
};

// The English text of a written text: the first row that matches it exactly, else the first row whose
// shape it has; nothing when no row matches.
std::optional<std::string> EnglishText(std::string_view written);

// Every row, for the checks that no written text of a window lacks its English.
const WindowTextRow *WindowTextRows(std::size_t &count);

} // namespace vexlor::app
