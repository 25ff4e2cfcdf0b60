#pragma once
// The debug console (dialog template 134): single hand-made function 03, 06 and 16 requests with any
// address, register and value, and the hexadecimal/float converter. The requests and good replies go to
// the echo lines of the window that opened it, on that window's port slot; label 1054 of the console
// keeps the reply of its own last request (or why there was none), which the main window's next poll
// would overwrite there. F12 sends the main window's Stop.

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

    explicit CDebugModbusCmd(ParentLine parentLine = {}, std::function<void()> stop = {});
    ~CDebugModbusCmd() override;

    // Request buttons 1046..1049: take the fields, send one request, drop the status.
    void OnBnClickedRead03();
    void OnBnClickedWrite06();
    void OnBnClickedWrite16One();
    void OnBnClickedWrite16Two();
    // F12: the stop of the main window.
    void OnStopKey();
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
    // The parent's line; its reply line also shows in label 1054.
    ModbusLine Line();
    // Label 1054 after a request: the reply line shown by the echo, or the status of a failure.
    void ShowOwnResult(const ExchangeResult &result);
    ParentLine m_parentLine;
    std::function<void()> m_stop;
    std::string m_hexTokenNote;
};

} // namespace vexlor::app
