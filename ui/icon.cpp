#include "ui/icon.h"

namespace vexlor::ui {

IconHandle LoadIcon(int resourceId) {
    return resourceId == kAppIconId ? IconHandle{resourceId} : IconHandle{};
}

} // namespace vexlor::ui
