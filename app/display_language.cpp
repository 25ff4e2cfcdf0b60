/*
 * Holds the language shown and turns it into a text translator for the user interface. Reading and
 * writing the setting are separate from showing it: ShowLanguage leaves the file alone, and
 * WriteDisplayLanguage does not alter what is shown.
 */
#include "app/display_language.h"

#include "app/ini_file.h"
#include "app/port_settings.h"
#include "app/window_texts.h"
#include "ui/shown_text.h"

#include <cctype>

namespace vexlor::app {

const char *const kDisplaySection = "Display";
const char *const kLanguageKey = "Language";
const char *const kLanguageEnglish = "en";
const char *const kLanguageChinese = "zh";

namespace {

Language g_shown = Language::Chinese;

// Accepts "en", "EN" or "En", but not "english". The casts matter because tolower is undefined for
// negative char values.
bool IsEnglishValue(const std::string &value) {
    return value.size() == 2 && std::tolower(static_cast<unsigned char>(value[0])) == 'e' &&
           std::tolower(static_cast<unsigned char>(value[1])) == 'n';
}

} // namespace

Language ReadDisplayLanguage() {
    return IsEnglishValue(IniReadString(kSettingsFile, kDisplaySection, kLanguageKey)) ? Language::English
                                                                                       : Language::Chinese;
}

bool WriteDisplayLanguage(Language language) {
    return IniWriteString(kSettingsFile, kDisplaySection, kLanguageKey,
                          language == Language::English ? kLanguageEnglish : kLanguageChinese);
}

bool ShowLanguage(Language language) {
    // Compared before g_shown is overwritten; the translator is set again even when the language
    // stays the same.
    const bool changed = language != g_shown;
    g_shown = language;
    if (language == Language::English)
        ui::SetShownTextTranslator([](std::string_view written) {
            std::optional<std::string> english = EnglishText(written);
            // A text with no English entry is shown as written rather than left blank.
            return english ? std::move(*english) : std::string(written);
        });
    else
        ui::SetShownTextTranslator({});
    return changed;
}

Language ShownLanguage() {
    return g_shown;
}

std::string InShownLanguage(const std::string &written) {
    return ui::ShownText(written);
}

} // namespace vexlor::app
