/*
 * Keeps one process-wide translator, which ShownText applies to each text; without one it returns
 * a plain copy.
 */
#include "ui/shown_text.h"

#include <utility>

namespace vexlor::ui {
namespace {
TextTranslator g_translator;
} // namespace

void SetShownTextTranslator(TextTranslator translator) {
    g_translator = std::move(translator);
}

std::string ShownText(std::string_view text) {
    return g_translator ? g_translator(text) : std::string(text);
}

} // namespace vexlor::ui
