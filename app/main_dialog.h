#pragma once
// The main window (dialog template 102): the connection row, the drive's parameter form, the run-state
// display, the motion buttons, the two echo lines and the button of the debug console.
//
// The handlers live in files by concern: main_dialog.cpp (construction, start, the console button),
// main_dialog_connection.cpp (open/close and config.ini), main_dialog_field_help.cpp (tool tips and
// focus hints), main_dialog_drive.cpp (parameter read, save, defaults, motion, and the gaps of that
// work), main_dialog_polling.cpp (the status poll of timer 3041), main_dialog_form.cpp (the form in and
// out of the controls) and main_dialog_menu.cpp (the context menu and the windows it opens).

#include "app/compare_window.h"
#include "app/debug_console_dialog.h"
#include "app/drives_window.h"
#include "app/ports_window.h"
#include "app/traffic_window.h"
#include "app/trend_window.h"
#include "drive/drive_target.h"
#include "drive/operator_reporter.h"
#include "drive/parameter_read.h"
#include "drive/register_words.h"
#include "modbus/transactions.h"
#include "ui/dialog.h"

#include <cstdint>
#include <optional>
#include <string>

namespace vexlor::app {

// The captions of button 1000, which are the connection state.
extern const char *const kOpenCaption;        // "打开": no port open, a click opens
extern const char *const kCloseCaption;       // "关闭": a port is open, a click closes
extern const char *const kPortOpenFailedText; // "Port open failed!"

// The window's fourteen texts are the members bound to the edit boxes (by the binding tables of
// app/main_dialog_form.h), m_nIndexer its integer copy of the subdivision.
class CMyVexlorToolDlg : public ui::Dialog {
  public:
    CMyVexlorToolDlg();
    ~CMyVexlorToolDlg() override;

    // The port slot and the echo lines of this window (labels 1021 and 1004) for the window-free
    // transactions and procedures. The line names the slot open at the time of the call.
    ModbusLine MakeModbusLine();
    // This window's line and the slave address of box 1003: m_strCommAddr as the last UpdateData(true)
    // took it, parsed as an integer, low 8 bits.
    DriveTarget MakeDriveTarget();
    // Sets the text of an echo line or of label 1004 and paints it at once (the handler may go on
    // holding the thread).
    void ShowLineNow(int id, const std::string &text);

    // Settings file (config.ini in the working directory).
    void LoadPortSettings();
    void SavePortSettings();

    // Field help. The tool-tip request: false for control ID 0 (left to the default handling); else true,
    // with text set to the control's tip or to nullptr when it has none.
    bool OnToolTipNeedText(int controlId, const char *&text);
    void OnEnSetfocusRunRpm();
    void OnEnSetfocusHomeRpm();

    // Button handlers.
    void OnBnClickedOpenClose();
    void OnBnClickedReadParams();
    void OnBnClickedSaveParams();
    void OnBnClickedLoadDefaults();
    void OnBnClickedHome();
    void OnBnClickedStop();
    void OnBnClickedPosition();
    void OnBnClickedForward();
    void OnBnClickedReverse();
    void OnBnClickedChangeSpeed();
    void OnBnClickedSendModbusCmd();

    // The context menu (main_dialog_menu.cpp) and what it opens. Commands of its items:
    enum MenuCommand { kMenuLanguage = 1, kMenuTrend, kMenuTraffic, kMenuPorts, kMenuAbout, kMenuSaveFile, kMenuLoadFile,
                       kMenuCompareFile, kMenuCompareDrive, kMenuBackUpBeforeSaving, kMenuRestoreBackup,
                       kMenuDrives };
    void OnSwitchLanguage(); // shows the other language and keeps the choice in config.ini
    void OnAbout();

    // Parameter files in the shell's format (parameter_file_actions.cpp), Ctrl+S and Ctrl+O and the
    // context menu: the form as it stands into a file (with the raw words of the last read), and a
    // file into the form (nothing is sent).
    void OnSaveParametersToFile();
    void OnLoadParametersFromFile();
    // Comparisons of the form with a file or the drive (main_dialog_compare.cpp), in the compare window.
    void OnCompareWithFile();
    void OnCompareWithDrive();
    // The drive's parameters as a read finds them, as the drive's work; the form is left alone.
    ParameterRead ReadDriveAsItIs();
    CCompareWnd m_wndCompare;
    // Backups (backup_actions.cpp): "Back up before saving", kept in config.ini, has the save read the
    // drive into a backup first, as the shell's save does; "Restore a backup..." loads one of this
    // drive's backups into the form.
    bool BackUpBeforeSaving() const;
    void OnToggleBackUpBeforeSaving();
    bool BackUpBeforeSave(Reporter &reporter); // true when the save may go on
    void OnRestoreBackup();
    // Loads the parameter file at path into the form (nothing is sent); a file the shell would refuse
    // leaves the form as it was, with a message. Returns whether it was loaded.
    bool LoadFormFromFile(const std::string &path);

    // The drives window (main_dialog_drives.cpp): "Drives on this line..." opens it. While it works on the
    // line, this window lends it the port: LendLine closes the port (the status poll stops with the
    // timer) and keeps this window busy, a Stop asked for meanwhile waits; ReturnLine opens the port again
    // at the rate of the baud box if it was open (the save button as it was) and sends a waiting Stop.
    // LendLine returns whether the port was open.
    void OnDrivesOnThisLine();
    bool LendLine();
    void ReturnLine(bool wasOpen);
    std::string PortText() const; // the port box's text
    // Takes a drive of the drives window into this window: its address into box 1003, its rate into the
    // baud box (the port opened, or opened again, at that rate), then button 1002's read.
    void ReadDriveIntoForm(int address, int baud);
    CDrivesWnd m_wndDrives{*this};
    // A failed write on the open port is reported to the operator in a message box (from the window's
    // thread; the drives window lifts it while drives talk on threads of their own).
    void InstallWriteErrorNotifier();
    // The registers as this window's reads (or the last file loaded) found them, for a save elsewhere.
    const RegisterWords &ReadWords() const { return m_readWords; }

    // The drive's work holds the window thread (a read, a save, a default load, a motion command; see
    // main_dialog_drive.cpp). While it runs the window is busy: its input is dropped, except for Stop
    // (button 1026 and F12), which is kept and sent at the next gap between two exchanges. A gap runs
    // BetweenExchanges: the window takes the input waiting (the monitors stay live as well), then sends
    // the Stop asked for meanwhile; the work then goes on.
    void BetweenExchanges();
    bool IsDriveWorkRunning() const { return m_bWorking; }
    bool IsStopPending() const { return m_bStopPending; }

    // One poll of the status block (timer 3041): labels 1023, 1024, 1022 and 1040 after a good reply,
    // the bare status number in 1004 otherwise. Returns the request's status.
    TransactionStatus PollDriveStatus();

    // Data members (declaration order as the window's state is described).
    std::int32_t m_nPortSlot = -1; // slot of the open port in the serial table; -1 for none
    bool m_bPolling = false;       // a status poll is running
    int m_nIndexer = 0;            // the step subdivision, as the last read found it or the last save took it
    std::string m_strCommAddr;     // 1003 "通信地址": slave address of every request
    std::string m_strDeviceAddr;   // 1005 "设备地址"          register 3000
    std::string m_strIndexer;      // 1006 "步进细分"          3001
    std::string m_strDriveBaud;    // 1032 "波特率"            3003
    std::string m_strHomeMaxSteps; // 1017 "找零最多步数"       3010-3011
    std::string m_strSwitchOffSteps; // 1018 "零位开关脱落步数"   3014-3015
    std::string m_strStaticCurrent;  // 1036 "静态电流比"         3020
    std::string m_strDropRatio;      // 1014 "运行降流比30%-100%" 3025-3026, whole percent
    std::string m_strDropRpm;        // 1037 "降电流Rpm"          3027-3028
    std::string m_strHomeRpm;        // 1016 "找零速度[rpm]"      3036-3037
    std::string m_strRunRpm;         // 1015 "开机运行速度[rpm]"  3038-3039
    std::string m_strTargetPos;      // 1028, position command
    std::string m_strMoveSteps;      // 1031, forward and reverse commands
    std::string m_strNewRpm;         // 1035, change-speed command
    ui::IconHandle m_hIcon;          // icon 128

    // The debug console, serving every opening; it reaches this window's port slot and echo lines.
    CDebugModbusCmd m_dlgDebug{[this] { return MakeModbusLine(); }, [this] { OnBnClickedStop(); }};

    // The windows beyond the described ones, opened from the context menu (main_dialog_menu.cpp): the
    // trend of the good polls, the traffic monitor, the port table.
    CTrendWnd m_wndTrend;
    CTrafficWnd m_wndTraffic;
    CPortsWnd m_wndPorts;

  protected:
    bool OnInitDialog() override;
    void OnTimer(int timerId) override;
    std::optional<std::string> ToolTipText(int controlId) override;
    void OnContextMenu(int screenX, int screenY) override;

  private:
    void DoDataExchange();
    void SetUpParameterFileKeys(); // Ctrl+S and Ctrl+O
    void ApplyDisplayLanguage(); // the language config.ini names
    void FillPortList();
    void FillBaudList();
    bool m_toolTipsOn = false;
    bool m_notifierInstalled = false;
    bool m_bLastPollFailed = false; // the last status poll got no good reply
    friend class DriveWork;
    void SendStop();           // the stop command on this window's line, now
    bool m_bWorking = false;   // the drive's work holds the thread
    bool m_bInGap = false;     // BetweenExchanges is running
    bool m_bStopPending = false; // Stop was asked for during the work and is not sent yet
    RegisterWords m_readWords;     // the registers as the reads found them (each good block's last words)
};

} // namespace vexlor::app
