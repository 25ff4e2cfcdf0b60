#include "app/about_text.h"

#include "app/display_language.h"
#include "common/version.h"
#include "ui/window_library.h"

namespace vexlor::app {

std::string AboutText() {
    // The window program links no Modbus library of its own (the simulator does), so none is named.
    return "VexlorTool\n" + InShownLanguage("版本") + " " + kVersionText + "\n" + InShownLanguage("许可证") +
           ": MIT\n" + InShownLanguage("窗口库") + ": " + ui::WindowLibraryVersion();
}

} // namespace vexlor::app
