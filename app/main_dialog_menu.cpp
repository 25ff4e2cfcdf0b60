// The main window's context menu (a right click on the window's background, the Menu key, Shift+F10)
// and what it opens: the other language, the windows beyond the described ones (the trend of the status
// polls, the traffic monitor, the port table; none of them modal), and About.
#include "app/display_language.h"
#include "app/main_dialog.h"
#include "app/parameter_file_actions.h"
#include "common/version.h"
#include "ui/message_box.h"
#include "ui/popup_menu.h"
#include "ui/window_library.h"

#include <vector>

namespace vexlor::app {

const char *const kMenuEnglishText = "English";
const char *const kMenuChineseText = "中文";

namespace {

// The About box: the program's name, its version (the build's), its licence and the library the window
// layer is built on, in the shown language. The window program links no Modbus library of its own (the
// simulator does), so none is named.
std::string AboutText() {
    return "VexlorTool\n" + InShownLanguage("版本") + " " + kVersionText + "\n" + InShownLanguage("许可证") +
           ": MIT\n" + InShownLanguage("窗口库") + ": " + ui::WindowLibraryVersion();
}

} // namespace

void CMyVexlorToolDlg::OnContextMenu(int screenX, int screenY) {
    // The language item names the other language, in that language.
    const std::vector<ui::MenuItem> items{
        {kMenuLanguage, ShownLanguage() == Language::English ? kMenuChineseText : kMenuEnglishText},
        {kMenuTrend, "运行曲线(&T)…"},
        {kMenuTraffic, "通信监视(&R)…"},
        {kMenuPorts, "端口(&P)…"},
        {kMenuSaveFile, kSaveParametersToFileText},
        {kMenuLoadFile, kLoadParametersFromFileText},
        {kMenuCompareFile, kCompareWithFileText},
        {kMenuCompareDrive, kCompareWithDriveText},
        {kMenuBackUpBeforeSaving, kBackUpBeforeSavingText, BackUpBeforeSaving()},
        {kMenuRestoreBackup, kRestoreBackupText},
        {kMenuDrives, kDrivesOnThisLineText},
        {kMenuAbout, "关于(&A)…"},
    };
    switch (ui::TrackPopupMenu(*this, items, screenX, screenY)) {
    case kMenuLanguage:
        OnSwitchLanguage();
        break;
    case kMenuTrend:
        m_wndTrend.Open();
        break;
    case kMenuTraffic:
        m_wndTraffic.Open();
        break;
    case kMenuPorts:
        m_wndPorts.Open();
        break;
    case kMenuSaveFile:
        OnSaveParametersToFile();
        break;
    case kMenuLoadFile:
        OnLoadParametersFromFile();
        break;
    case kMenuCompareFile:
        OnCompareWithFile();
        break;
    case kMenuCompareDrive:
        OnCompareWithDrive();
        break;
    case kMenuBackUpBeforeSaving:
        OnToggleBackUpBeforeSaving();
        break;
    case kMenuRestoreBackup:
        OnRestoreBackup();
        break;
    case kMenuDrives:
        OnDrivesOnThisLine();
        break;
    case kMenuAbout:
        OnAbout();
        break;
    default:
        break; // closed without a choice
    }
}

void CMyVexlorToolDlg::OnSwitchLanguage() {
    const Language other = ShownLanguage() == Language::English ? Language::Chinese : Language::English;
    WriteDisplayLanguage(other);
    ShowLanguage(other);
    RefreshShownTexts();
    // The windows beyond the described ones show the new language too.
    m_wndTrend.RefreshLanguage();
    m_wndTraffic.RefreshLanguage();
    m_wndPorts.RefreshLanguage();
    m_wndCompare.RefreshLanguage();
    m_wndDrives.RefreshLanguage();
}

void CMyVexlorToolDlg::OnAbout() {
    ui::MessageBox(AboutText());
}

void CMyVexlorToolDlg::ApplyDisplayLanguage() {
    // Shown before the window appears; a window built in the other language lays out anew.
    if (ShowLanguage(ReadDisplayLanguage()))
        RefreshShownTexts();
}

} // namespace vexlor::app
