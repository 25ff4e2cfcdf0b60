#pragma once
// The ports window ("端口" / "Ports"), not modal: the COM table as vexlorctl ports prints it, with what
// the system knows of each device (serial/port_device_info.h), asked afresh on Refresh.

#include "app/monitor_window_common.h"
#include "serial/port_device_info.h"
#include "serial/port_directory.h"

#include <vector>

namespace vexlor::app {

namespace ports_ids {
constexpr int kList = 1300;
constexpr int kRefresh = 1301;
constexpr int kStatus = 1302;
} // namespace ports_ids

enum PortsColumn {
    kPortColumn,
    kStateColumn,
    kDeviceColumn,
    kUsbIdColumn,
    kVendorColumn,
    kProductColumn,
    kSerialColumn,
};

struct PortRow {
    PortListing listing;
    PortDeviceInfo device;
};

// The rows of the table: the COM numbers that map to a device, as vexlorctl ports lists them.
std::vector<PortRow> QueryPortRows();

// A cell's text as the program writes it (the window shows it in the shown language).
std::string PortCellText(const PortRow &row, int column);

const ui::DialogTemplate &PortsTemplate();

class CPortsWnd : public MonitorWindow {
  public:
    CPortsWnd();

    void OnBnClickedRefresh();
    const std::vector<PortRow> &Rows() const { return m_rows; }
    void RefreshLanguage();

  protected:
    bool OnInitDialog() override;

  private:
    void SetUpList();
    std::vector<PortRow> m_rows;
};

} // namespace vexlor::app
