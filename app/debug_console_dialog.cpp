#include "app/debug_console_dialog.h"

#include "app/debug_console_template.h"
#include "common/text_number.h"
#include "console/console_transactions.h"
#include "console/value_converter.h"
#include "modbus/drive_exception.h"
#include "modbus/register_values.h"

#include <cstdint>
#include <utility>
#include <vector>

namespace vexlor::app {
namespace {

namespace id = console_ids;

// The 32-bit value of button 1049: the integer text as it stands, or the float text's bit pattern.
std::uint32_t Value32(const std::string &text, bool asFloat) {
    if (!asFloat)
        return static_cast<std::uint32_t>(ParseInt(text));
    return FloatBits(ParseFloat(text));
}

// Names the tokens that were no hexadecimal numbers and the byte each one was counted as, so the
// operator knows the float shown is built from stand-in bytes.
std::string BadTokenNote(const std::vector<std::string> &badTokens) {
    if (badTokens.empty())
        return {};
    static const char kDigits[] = "0123456789abcdef";
    std::string note = "Not hexadecimal, counted as:";
    const char *separator = " ";
    for (const std::string &token : badTokens) {
        const auto byte = static_cast<std::uint8_t>(HexStrToInt(token));
        note += separator;
        note += token.empty() ? std::string("(empty)") : "\"" + token + "\"";
        note += " -> ";
        note += kDigits[byte >> 4];
        note += kDigits[byte & 0x0F];
        separator = ", ";
    }
    return note;
}

} // namespace

CDebugModbusCmd::CDebugModbusCmd(ParentLine parentLine, std::function<void()> stop)
    : ui::Dialog(DebugConsoleTemplate()), m_parentLine(std::move(parentLine)), m_stop(std::move(stop)) {
    DoDataExchange();

    using Self = CDebugModbusCmd;
    static const MessageEntry<Self> kMessages[] = {
        {id::kRead03, ui::Event::Click, &Self::OnBnClickedRead03},
        {id::kWrite06, ui::Event::Click, &Self::OnBnClickedWrite06},
        {id::kWrite16One, ui::Event::Click, &Self::OnBnClickedWrite16One},
        {id::kWrite16Two, ui::Event::Click, &Self::OnBnClickedWrite16Two},
        {id::kHexToFloat, ui::Event::Click, &Self::OnBnClickedHexToFloat},
        {id::kFloatToHex, ui::Event::Click, &Self::OnBnClickedFloatToHex},
        {id::kStopKey, ui::Event::Click, &Self::OnStopKey},
    };
    SetMessageTable(this, kMessages);
    SetFunctionKey(12, id::kStopKey);
}

CDebugModbusCmd::~CDebugModbusCmd() = default;

void CDebugModbusCmd::DoDataExchange() {
    BindText(id::kRegAddr, m_strRegAddr);
    BindText(id::kRegCount, m_strRegCount);
    BindText(id::kCommAddr, m_strCommAddr);
    BindText(id::kWriteValue, m_strWriteValue);
    BindText(id::kWrite32Value, m_strWrite32Value);
    BindText(id::kWrite16Value, m_strWrite16Value);
    BindText(id::kHex32, m_strHex32);
    BindText(id::kFloat, m_strFloat);
}

bool CDebugModbusCmd::OnInitDialog() {
    ui::Dialog::OnInitDialog();
    // Every opening starts at the broadcast address and in decimal mode; the other fields show what
    // the last exchange took.
    m_strCommAddr = "0";
    UpdateData(false);
    CheckDlgButton(id::kDecimalMode, ui::kChecked);
    CheckDlgButton(id::kFloatMode, ui::kUnchecked);
    return true;
}

ModbusLine CDebugModbusCmd::Line() {
    ModbusLine line = m_parentLine ? m_parentLine() : ModbusLine{};
    SetDlgItemText(id::kReplyLine, "");
    line.echo.receiveLine = [this, parent = line.echo.receiveLine](const std::string &text) {
        if (parent)
            parent(text);
        SetDlgItemText(id::kReplyLine, text);
        RedrawDlgItem(id::kReplyLine);
    };
    return line;
}

void CDebugModbusCmd::ShowOwnResult(const ExchangeResult &result) {
    if (!result.ok())
        SetDlgItemText(id::kReplyLine, std::to_string(result.status) + ": " + StatusMeaningWithException(result));
}

void CDebugModbusCmd::OnStopKey() {
    if (m_stop)
        m_stop();
}

// The operator sees the request line change at every press in the main window, and the reply line only
// when the reply passed its checks; label 1054 of the console says what became of its own request.

void CDebugModbusCmd::OnBnClickedRead03() {
    UpdateData(true);
    FrameBuffer reply;
    ShowOwnResult(
        Read03(Line(), ParseLow8(m_strCommAddr), ParseLow16(m_strRegAddr), ParseLow16(m_strRegCount), reply));
}

void CDebugModbusCmd::OnBnClickedWrite06() {
    UpdateData(true);
    ShowOwnResult(
        Write06(Line(), ParseLow8(m_strCommAddr), ParseLow16(m_strRegAddr), ParseLow16(m_strWriteValue)));
}

void CDebugModbusCmd::OnBnClickedWrite16One() {
    UpdateData(true);
    const std::uint16_t value = ParseLow16(m_strWrite16Value);
    FrameBuffer request;
    PutValue16(request, value);
    ShowOwnResult(Write16(Line(), ParseLow8(m_strCommAddr), ParseLow16(m_strRegAddr), 1, request));
}

void CDebugModbusCmd::OnBnClickedWrite16Two() {
    UpdateData(true);
    const bool asFloat = IsDlgButtonChecked(id::kFloatMode) == ui::kChecked;
    FrameBuffer request;
    // High word into the first register, each register high byte first: the drive's 32-bit order.
    PutValue32(request, Value32(m_strWrite32Value, asFloat));
    ShowOwnResult(Write16(Line(), ParseLow8(m_strCommAddr), ParseLow16(m_strRegAddr), 2, request));
}

void CDebugModbusCmd::OnBnClickedHexToFloat() {
    UpdateData(true);
    const HexToFloatResult result = HexToFloat(m_strHex32);
    m_strFloat = result.floatText;
    m_hexTokenNote = BadTokenNote(result.badTokens);
    UpdateData(false);
}

void CDebugModbusCmd::OnBnClickedFloatToHex() {
    UpdateData(true);
    m_strHex32 = FloatToHex(m_strFloat);
    // Box 1010 now holds four good bytes: a note on its earlier text no longer applies.
    m_hexTokenNote.clear();
    UpdateData(false);
}

std::optional<std::string> CDebugModbusCmd::ToolTipText(int controlId) {
    if ((controlId == id::kHex32 || controlId == id::kFloat) && !m_hexTokenNote.empty())
        return m_hexTokenNote;
    return std::nullopt;
}

} // namespace vexlor::app
