#pragma once
// The texts a window shows can differ from the texts the program sets and reads: the application may
// install a translator (its other language) that the window layer applies to every text on its way to
// the screen: window titles, captions, texts set into controls, tool tips, message boxes and menu
// items. The program keeps working with its own texts: GetDlgItemText gives back what was set, and
// handlers compare captions as they were written.

#include <functional>
#include <string>
#include <string_view>

namespace vexlor::ui {

// Maps a text as the program writes it to the text shown. An empty function shows every text as it is
// (the default). Windows already open show the new texts after Dialog::RefreshShownTexts.
using TextTranslator = std::function<std::string(std::string_view)>;
void SetShownTextTranslator(TextTranslator translator);

// The text shown for text: the translator's result, or text itself without a translator.
std::string ShownText(std::string_view text);

} // namespace vexlor::ui
