#include "ui/application.h"

#include "ui/win32/windows_api.h"

namespace vexlor::ui {
namespace {

// The common controls (the tool tips among them) and the system's DPI for the dialog units.
void SetUpPlatform() {
    static bool done = false;
    if (done)
        return;
    done = true;
    SetProcessDPIAware();
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof controls;
    controls.dwICC = ICC_WIN95_CLASSES;
    InitCommonControlsEx(&controls);
}

} // namespace

int Application::Run(int, char **) {
    SetUpPlatform();
    InitInstance();
    return 0;
}

PlatformSession::PlatformSession() {
    // The platform needs no teardown: the first session sets it up for the process.
    SetUpPlatform();
    owner_ = false;
}

PlatformSession::~PlatformSession() = default;

} // namespace vexlor::ui
