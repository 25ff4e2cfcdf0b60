#include "app/vexlor_tool_app.h"

#include "app/main_dialog.h"
#include "ui/message_box.h"

namespace vexlor::app {

bool CMyVexlorToolApp::InitInstance() {
    // The window layer has set the platform up (controls, fonts); nothing else is needed for a dialog
    // application, and no settings live in a registry.
    ui::SetApplicationTitle("VexlorTool");
    CMyVexlorToolDlg dialog;
    dialog.DoModal();
    // false: the program ends now that the main window has closed.
    return false;
}

} // namespace vexlor::app
