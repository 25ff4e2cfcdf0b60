/*
 * Reports the Qt version in use at run time.
 */
#include "ui/window_library.h"

#include <QtGlobal>

namespace vexlor::ui {

std::string WindowLibraryVersion() {
    return std::string("Qt ") + qVersion();
}

} // namespace vexlor::ui
