/*
 * Shows the COM ports with what is known of the device behind each. Creating the window runs
 * OnInitDialog, which goes through the same refresh as the button: QueryPortRows fills m_rows,
 * then SetUpList gives the list a callback that draws each cell's text from m_rows through
 * PortCellText. A language change repeats only the list set-up and keeps the rows already queried.
 */
#include "app/ports_window.h"

#include "ui/busy_cursor.h"
#include "ui/list_view.h"

namespace vexlor::app {
namespace {

using ui::ControlKind;
namespace id = ports_ids;
constexpr unsigned kTab = ui::style::kTabStop;

} // namespace

// An absent port that still has a device name gets a row too, but its device is not queried, so
// its USB, vendor, product and serial cells stay blank.
std::vector<PortRow> QueryPortRows() {
    std::vector<PortRow> rows;
    for (const PortListing &p : ListComPorts(30)) {
        if (p.device.empty())
            continue;
        rows.push_back(PortRow{p, p.present ? QueryPortDevice(p.device) : PortDeviceInfo{}});
    }
    return rows;
}

// The column constants must match the order of the headings in SetUpList. An unknown column gives
// an empty text.
std::string PortCellText(const PortRow &row, int column) {
    const PortListing &p = row.listing;
    const PortDeviceInfo &d = row.device;
    switch (column) {
    case kPortColumn:
        return "COM" + std::to_string(p.number);
    // Absence is tested before the serial flag. A present, linked port that is not serial reads
    // "非串口, 链接".
    case kStateColumn:
        // The states of vexlorctl ports; a link names its folder's link.
        return std::string(!p.present ? "不存在" : p.serial ? "存在" : "非串口") + (p.linked ? ", 链接" : "");
    case kDeviceColumn:
        return p.device;
    case kUsbIdColumn:
        return d.vendorId.empty() ? std::string() : d.vendorId + ":" + d.productId;
    case kVendorColumn:
        return d.manufacturer;
    case kProductColumn:
        // Windows names the device itself; elsewhere the device's own product name, then its driver.
        return !d.friendlyName.empty() ? d.friendlyName : !d.product.empty() ? d.product : d.driver;
    case kSerialColumn:
        return d.serialNumber;
    default:
        return {};
    }
}

// The close button carries ui::kIdCancel and so ends in MonitorWindow::OnCancel; that is why the
// message table has no entry for it.
const ui::DialogTemplate &PortsTemplate() {
    static const ui::DialogTemplate dialog{
        1300,
        "端口",
        440,
        180,
        "MS Shell Dlg",
        8,
        kMonitorFrames,
        {
            {id::kList, ControlKind::ListView, "", 4, 4, 432, 152, kTab | ui::style::kSunkenEdge},
            {id::kRefresh, ControlKind::PushButton, "刷新", 4, 161, 50, 14, kTab},
            {id::kStatus, ControlKind::Label, "", 60, 164, 310, 8, 0},
            {ui::kIdCancel, ControlKind::PushButton, "关闭", 386, 161, 50, 14, kTab},
        }};
    return dialog;
}

CPortsWnd::CPortsWnd() : MonitorWindow(PortsTemplate()) {
    static const MessageEntry<CPortsWnd> kMessages[] = {
        {id::kRefresh, ui::Event::Click, &CPortsWnd::OnBnClickedRefresh},
    };
    SetMessageTable(this, kMessages);
}

void CPortsWnd::SetUpList() {
    ui::ListSetColumns(*this, id::kList,
                       {{"串口", 32},
                        {"状态", 46},
                        {"设备", 110},
                        {"USB ID", 44},
                        {"厂商", 60},
                        {"产品", 80},
                        {"序列号", 56}},
                       ui::ListRows{[this](int row, int column) {
                                        // The sign is checked before the cast, since -1 would turn
                                        // into a huge index. The callback reads the current
                                        // m_rows, so after a refresh from 5 rows to 3 a late
                                        // request for row 4 gets an empty text.
                                        return row >= 0 && static_cast<std::size_t>(row) < m_rows.size()
                                                   ? PortCellText(m_rows[static_cast<std::size_t>(row)],
                                                                  column)
                                                   : std::string();
                                    },
                                    {}});
    ui::ListSetRowCount(*this, id::kList, static_cast<int>(m_rows.size()), false);
}

bool CPortsWnd::OnInitDialog() {
    // The base class goes first, as the refresh below writes to the list and the status label.
    MonitorWindow::OnInitDialog();
    OnBnClickedRefresh();
    return true;
}

void CPortsWnd::OnBnClickedRefresh() {
    {
        // The inner block ends the wait cursor once the query is done.
        const ui::BusyCursor busy;
        m_rows = QueryPortRows();
    }
    SetUpList();
    SetDlgItemText(id::kStatus, PortLinkFolder().empty() ? std::string() : "端口链接: " + PortLinkFolder());
}

void CPortsWnd::RefreshLanguage() {
    // The main window calls this whether or not the ports window is open; without a window there
    // are no controls to update.
    if (!IsWindowCreated())
        return;
    RefreshShownTexts();
    SetUpList();
}

} // namespace vexlor::app
