#pragma once
// The drives window ("本线路上的驱动器" / "Drives on this line"), not modal, opened from the main
// window's context menu. It searches the main window's port for drives with the shell's scan
// (commission/line_scan.h) at the rates and addresses typed, with a progress bar and Cancel, and lists
// what answered with the registers the probe read (device address, subdivision, work mode, baud
// register). "Read into main window" takes the selected drive's address and rate into the main window
// and reads it there, as button 1002 does. The main window's form, or a parameter file, is saved into
// each selected drive by the shell's list save (commission/list_save.h: each drive keeps its own
// address, the drives interleaved on threads of their own, "Back up before saving" as the main window
// has it), with a result per drive in the table; Cancel stops every drive at its next step. "Readdress"
// gives the selected drive the new address typed (commission/readdress.h: nothing is written while
// anything answers at the new address), and once the operator has restarted the drive, finds it there;
// Cancel ends that wait.
//
// The window works on the main window's port. While it does, the main window lends it the line
// (CMyVexlorToolDlg::LendLine): the main window's port is closed, and its status poll with it, the main
// window is busy (a Stop is kept for the end), and the port is opened again as it was when the work ends.

#include "app/monitor_window_common.h"
#include "commission/line_scan.h"
#include "commission/list_save.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexlor::app {

class CMyVexlorToolDlg;

namespace drives_ids {
constexpr int kRates = 1500;
constexpr int kAddresses = 1501;
constexpr int kScan = 1502;
constexpr int kCancelWork = 1503;
constexpr int kProgress = 1504;
constexpr int kProgressText = 1505;
constexpr int kList = 1506;
constexpr int kReadIntoMain = 1507;
constexpr int kStatus = 1508;
constexpr int kRatesLabel = 1509;
constexpr int kAddressesLabel = 1510;
constexpr int kSaveForm = 1511;
constexpr int kSaveFile = 1512;
constexpr int kNewAddressLabel = 1513;
constexpr int kNewAddress = 1514;
constexpr int kReaddress = 1515;
} // namespace drives_ids

// The columns of the drives table.
enum DrivesColumn { kColumnAddress, kColumnBaud, kColumnSubdivision, kColumnWorkMode, kColumnDriveBaud, kColumnNote,
                    kColumnResult };

// One drive of the table: where it answered and what the probe read, with a result of the last piece
// of work the window did on it.
struct DriveRow {
    ScanAnswer answer;
    std::string result; // as the program writes it; empty before any work on it
};

extern const char *const kDrivesOnThisLineText; // "本线路上的驱动器...", the main window's menu item

const ui::DialogTemplate &DrivesTemplate();

// The scan's defaults as the shell has them: every rate a drive can be set to, every unicast address.
std::string DefaultScanRatesText();     // "2400,4800,9600,19200,38400"
std::string DefaultScanAddressesText(); // "1-247"

class CDrivesWnd : public MonitorWindow {
  public:
    explicit CDrivesWnd(CMyVexlorToolDlg &main);

    void RefreshLanguage();
    const std::vector<DriveRow> &Rows() const { return m_rows; }
    bool IsWorking() const { return m_working; }

    // Button handlers.
    void OnScan();
    void OnCancelWork();
    void OnReadIntoMain();
    void OnSaveForm();
    void OnSaveFile();
    void OnReaddress();

    // The cell text of the table, as the program writes it.
    std::string CellText(int row, int column) const;

    std::string m_strRates = DefaultScanRatesText();
    std::string m_strAddresses = DefaultScanAddressesText();
    std::string m_strNewAddress;
    // How long the window waits for a readdressed drive to answer at its new address, as the shell.
    int m_readdressWaitMs = 60000;

  protected:
    bool OnInitDialog() override;

  private:
    friend class DrivesScanWatcher;
    void SetUpList();
    void ShowRows();
    void EnableControls();
    void ShowStatus(const std::string &text);
    // The selected row, or -1 (with a message) when none or several are selected.
    int OneSelectedRow();

    CMyVexlorToolDlg &m_main;
    std::vector<DriveRow> m_rows;
    // Saves order into the selected drives (all at one rate) and shows each drive's result.
    void SaveToSelected(const DriveSaveOrder &order);
    // Waits, with the window's events taken, for the drive of row to answer at newAddress at baud.
    void WaitForReaddressedDrive(int row, std::uint8_t newAddress, int baud, const std::string &portText);
    bool m_working = false;     // a scan or a save holds the thread
    bool m_cancelAsked = false; // Cancel was pressed during the scan
};

} // namespace vexlor::app
