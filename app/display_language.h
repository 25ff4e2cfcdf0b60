#pragma once
// The window's language: Chinese, as the windows are described, or English (app/window_texts.h). The
// choice is kept in config.ini as [Display] Language=en|zh, through the same file functions as the port
// settings; other sections and keys stay as they are. No key, or any other value, means Chinese, and the
// key is written only when the operator switches.

#include <string>

namespace vexlor::app {

enum class Language { Chinese, English };

extern const char *const kDisplaySection;  // "Display"
extern const char *const kLanguageKey;     // "Language"
extern const char *const kLanguageEnglish; // "en"
extern const char *const kLanguageChinese; // "zh"

// The language that config.ini in the working directory names (Chinese when it names none).
Language ReadDisplayLanguage();
// Writes the choice into config.ini. False when the file could not be written.
bool WriteDisplayLanguage(Language language);

// Makes both window layers show the language's texts from now on (windows already open need
// Dialog::RefreshShownTexts), and returns whether that changed the language shown.
bool ShowLanguage(Language language);
Language ShownLanguage();

// The text to show for a text as the program writes it, in the shown language.
std::string InShownLanguage(const std::string &written);

} // namespace vexlor::app
