#pragma once
// The debug console (dialog template 134): single hand-made function 03, 06 and 16 requests with any
// address, register and value, and the hexadecimal/float converter. It shows nothing of the traffic
// itself: the requests and good replies go to the echo lines of the window that opened it, on that
// window's port slot.

#include "modbus/transactions.h"
#include "ui/dialog.h"

#include <functional>
#include <optional>
#include <string>

namespace vexlor::app {

class CDebugModbusCmd : public ui::Dialog {
  public:
    // The parent's line: its open port slot and echo lines, asked afresh for every request (the slot
    // may change between two presses). Without one the requests go to no port and echo nowhere.
    using ParentLine = std::function<ModbusLine()>;

    explicit CDebugModbusCmd(ParentLine parentLine = {});
    ~CDebugModbusCmd() override;

    // Request buttons 1046..1049: take the fields, send one request, drop the status.
    void OnBnClickedRead03();
    void OnBnClickedWrite06();
    void OnBnClickedWrite16One();
    void OnBnClickedWrite16Two();
    // Converter buttons 1052 and 1053: nothing is sent.
    void OnBnClickedHexToFloat();
    void OnBnClickedFloatToHex();

    // The operator's note on the last hexadecimal-to-float conversion: the tokens of box 1010 that were
    // no hexadecimal numbers and the bytes they were counted as; empty after a clean conversion.
    const std::string &HexTokenNote() const { return m_hexTokenNote; }

    // Text members, kept from one opening to the next (declaration order is the binding order).
    std::string m_strRegAddr;      // 1003
    std::string m_strRegCount;     // 1004
    std::string m_strCommAddr;     // 1009
    std::string m_strWriteValue;   // 1005
    std::string m_strWrite32Value; // 1007
    std::string m_strWrite16Value; // 1006
    std::string m_strHex32;        // 1010
    std::string m_strFloat;        // 1011

  protected:
    bool OnInitDialog() override;
    std::optional<std::string> ToolTipText(int controlId) override;

  private:
    void DoDataExchange();
    ModbusLine Line() const;
    ParentLine m_parentLine;
    std::string m_hexTokenNote;
};

} // namespace vexlor::app
