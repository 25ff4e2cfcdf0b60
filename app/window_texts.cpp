/*
 * Finds the English for a text that the program writes in Chinese. TheLookup sorts the rows of
 * kRows once: those without markers go into a hash map, those with markers become pairs of shapes,
 * cut by ShapeOf and kept in table order. EnglishText asks the map first; failing that, Match
 * tests the text against one written shape after another, and Fill sets the parts it cut out into
 * the English shape. Keys, pieces and parts are views, not copies: those of the table point into
 * its string literals, those from Match into the caller's text.
 */
#include "app/window_texts.h"

#include <array>
#include <unordered_map>
#include <vector>

namespace vexlor::app {
namespace {

// Short English captions where the template gives little room, so the English window keeps nearly the
// size of the Chinese one; the tool tips say more.
constexpr WindowTextRow kRows[] = {
    // ---- Main window (dialog 102) ----
    {"RS485-ModbusRTU闭环步进(Ver2.00)", "RS485 Modbus RTU closed-loop stepper (Ver2.00)"},
    {"退出", "Exit"},
    {"打开", "Open"},
    {"关闭", "Close"},
    {"读取参数", "Read"},
    {"通信地址", "Slave"},
    {"接收码:", "Received:"},
    {"设备地址", "Address"},
    {"可设置参数", "Settable parameters"},
    {"步进细分", "Subdiv."},
    {"UP开关高电平触发(默认)", "UP high (default)"},
    {"UP开关低电平触发", "UP low"},
    {"电机方向反置", "Reverse dir."},
    {"停止锁机", "Hold at stop"},
    {"零位开关高电平触发(默认)", "Zero high (default)"},
    {"零位开关低电平触发", "Zero low"},
    {"运行降流比30%-100%", "Run 30%-100%"},
    {"开机运行速度[rpm]", "Run speed[rpm]"},
    {"找零速度[rpm]", "Home[rpm]"},
    {"找零最多步数", "Max steps"},
    {"零位开关脱落步数", "Release steps"},
    {"保存参数", "Save"},
    {"波特率", "Baud"},
    {"运行状态", "Run state"},
    {"找零", "Home"},
    {"停止", "Stop"},
    {"定位", "Go to"},
    {"正传", "Forward"},
    {"反转", "Reverse"},
    {"查询运行参数", "Poll"},
    {"变速Rpm", "Set Rpm"},
    {"发送码:", "Sent:"},
    {"静态电流比", "Static %"},
    {"降电流Rpm", "Drop Rpm"},
    {"DW开关高电平触发(默认)", "DW high (default)"},
    {"DW开关低电平触发", "DW low"},
    {"找零碰到DW开关报错", "Error on DW hit"},
    {"找零碰到Up开关报错", "Error on Up hit"},
    {"导入默认参数", "Defaults"},
    {"运行指令", "Run commands"},
    {"降电流参数[扭矩减小、发热降低、噪音降低]", "Reduced current (less torque, heat, noise)"},
    {"有效降电流速度范围:0-降电流Rpm", "Reduced current range: 0-Drop Rpm"},
    {"降电流:在0-{1}Rpm按扭矩曲线%{2}扭矩输出", "Reduced current: {2}% torque at 0-{1} Rpm"},
    {"发送Modbus指令->", "Modbus cmds->"},
    // Tool tips of the main window.
    {"方向反置:让电机当前的运行方向相反,目的是保持所有电机线一致接法,软件调整电机方向",
     "Reverse direction: the motor turns the other way, so that all motors are wired alike and the "
     "direction is set in software"},
    {"空闲使能:电机不运动的时候，是否锁机", "Idle enable: whether the motor is held while it does not move"},
    {"高电平触发:PNP零点信号高电平触发", "High-level trigger: the PNP zero signal triggers on high level"},
    {"低电平触发:PNP零点信号低电平触发", "Low-level trigger: the PNP zero signal triggers on low level"},
    {"变速rpm:当前电机运行时，改变新的速度运行;按电机步距角1.8°计算的",
     "Change rpm: the running motor goes on at the new speed; figured for a step angle of 1.8°"},
    {"默认运行速度", "Default run speed"},
    {"找零速度:找零位开关用的速度", "Homing speed: the speed used to search for the zero switch"},
    {"脱落步数:当复位的时候，另外开关信号有效,往正方向走的步数,如果走完，还发现光电开关信号有效，则报错",
     "Release steps: when homing starts with a switch signal active, the steps to move in the positive "
     "direction; if the switch signal is still active after them, an error is reported"},
    {"停止: 随时可按F12, 读取或保存参数时也会立即发送",
     "Stop: F12 at any time; also sent at once while a read or a save runs"},
    // Messages of the port table.
    {"无效句柄，请查看串口是否已经打开!", "Invalid handle: check that the serial port is open!"},
    // Echo lines of the main window's function 03 (06 and 16 are English as written).
    {"发送功能码[03]:{1}", "Sent[03]:{1}"},
    {"返回03[{1}]:{2}", "Received 03[{1}]:{2}"},

    // ---- Debug console (dialog 134) ----
    {"Modbus调试指令", "Modbus debug commands"},
    {"功能码03读取寄存器", "03 Read registers"},
    {"功能码06写单个寄存器", "06 Write register"},
    {"功能码16写1个寄存器", "16 Write 1 register"},
    {"功能码16写2个寄存器", "16 Write 2 registers"},
    {"寄存器地址 \r\n  [10进制]", "Register\r\n[decimal]"},
    {"寄存器个数", "Count"},
    {"寄存器数值10进制", "Value, decimal"},
    {"寄存器数值", "Value"},
    {"10进制", "Decimal"},
    {"单浮点", "Float"},
    {"通信地址\r\n [10进制]", "Slave\r\n[decimal]"},
    {"16进制->单浮点", "Hex->float"},
    {"32位16进制", "32-bit hex"},
    {"单浮点<-16进制", "Float<-hex"},
    // Echo lines of the console.
    {"发送码[03]:{1}", "Sent[03]:{1}"},
    {"返回码03[{1}]:{2}", "Received 03[{1}]:{2}"},
    {"发送码[06]:{1}", "Sent[06]:{1}"},
    {"返回码06[{1}]:{2}", "Received 06[{1}]:{2}"},
    {"发送码16]:{1}", "Sent[16]:{1}"},
    {"返回码16[{1}]:{2}", "Received 16[{1}]:{2}"},

    // ---- Context menu and About ----
    {"运行曲线(&T)…", "&Trend…"},
    {"通信监视(&R)…", "T&raffic…"},
    {"端口(&P)…", "&Ports…"},
    {"关于(&A)…", "&About…"},
    {"版本", "Version"},
    {"许可证", "Licence"},
    {"窗口库", "Window library"},

    // ---- Trend, traffic and ports windows ----
    {"暂停", "Pause"},
    {"继续", "Resume"},
    {"清除", "Clear"},
    {"保存失败: {1}", "Save failed: {1}"},
    {"运行曲线", "Trend"},
    {"导出CSV…", "Export CSV…"},
    {"导出PNG…", "Export PNG…"},
    {"导出CSV", "Export CSV"},
    {"导出PNG", "Export PNG"},
    {"当前位置", "Current Pos"},
    {"目标位置", "Object Pos"},
    {"目标速度", "ObjectRpm"},
    {"步", "steps"},
    {"-{1} 分", "-{1} min"},
    {"-{1} 秒", "-{1} s"},
    {"尚无查询数据 (勾选\"查询运行参数\")", "No polls yet (check \"Poll\")"},
    // The trend's state line; the rows with more parts first, so that a shorter one cannot take them.
    {"{1} 次查询, 最后 {2}, 每秒 {3} 次, 已暂停", "{1} polls, last {2}, {3}/s, paused"},
    {"{1} 次查询, 最后 {2}, 每秒 {3} 次", "{1} polls, last {2}, {3}/s"},
    {"{1} 次查询, 最后 {2}, 已暂停", "{1} polls, last {2}, paused"},
    {"{1} 次查询, 最后 {2}", "{1} polls, last {2}"},
    {"{1} 次查询, 已暂停", "{1} polls, paused"},
    {"{1} 次查询", "{1} polls"},
    {"通信监视", "Traffic"},
    {"保存…", "Save…"},
    {"保存通信记录", "Save traffic"},
    {"时间", "Time"},
    {"方向", "Dir."},
    {"数据", "Bytes"},
    {"解码", "Summary"},
    {"发送", "Sent"},
    {"接收", "Received"},
    {"串口", "Port"},
    {"{1} 行, 暂停中未记录 {2} 帧", "{1} rows, {2} frames not kept while paused"},
    {"{1} 行", "{1} rows"},
    {"端口", "Ports"},
    {"刷新", "Refresh"},
    {"状态", "State"},
    {"设备", "Device"},
    {"厂商", "Vendor"},
    {"产品", "Product"},
    {"序列号", "Serial"},
    {"存在", "present"},
    {"不存在", "missing"},
    {"非串口", "no-tty"},
    {"存在, 链接", "present, link"},
    {"不存在, 链接", "missing, link"},
    {"非串口, 链接", "no-tty, link"},
    {"端口链接: {1}", "Port links: {1}"},

    // A text that its field cannot take, refused before the save writes anything.
    {"{1}: \"{2}\" 不是小数 (数字和小数点, 如 1.5)。未写入任何参数。",
     "{1}: \"{2}\" is not a decimal number (digits with a point, as 1.5). Nothing was written."},
    {"{1}: \"{2}\" 不是 {3} 到 {4} 之间的整数。未写入任何参数。",
     "{1}: \"{2}\" is not a whole number from {3} to {4}. Nothing was written."},

    // ---- Parameter files, compare and backups of the main window ----
    {"保存参数到文件...", "Save parameters to file..."},
    {"从文件载入参数...", "Load parameters from file..."},
    {"保存参数到文件", "Save parameters to file"},
    {"从文件载入参数", "Load parameters from file"},
    {"参数文件 (*.json)", "Parameter files (*.json)"},
    {"参数文件未载入, 表单未改变:\n{1}", "The parameter file was not loaded; the form is unchanged:\n{1}"},
    {"表单不能保存为参数文件:\n{1}", "The form cannot be saved as a parameter file:\n{1}"},
    {"与文件比较...", "Compare with file..."},
    {"参数文件不能比较:\n{1}", "The parameter file cannot be compared:\n{1}"},
    {"与驱动器比较", "Compare with drive"},
    {"比较", "Compare"},
    {"参数", "Field"},
    {"窗口", "Window"},
    {"文件", "File"},
    {"驱动器", "Drive"},
    {"文件: {1}", "File: {1}"},
    {"驱动器, 从站 {1}", "Drive, slave {1}"},
    {"没有不同", "no differences"},
    {"1 处不同", "1 difference"},
    {"{1} 处不同", "{1} differences"},
    {"UP开关触发电平", "UP switch level"},
    {"DW开关触发电平", "DW switch level"},
    {"零位开关触发电平", "Zero switch level"},
    {"保存前备份", "Back up before saving"},
    {"恢复备份...", "Restore a backup..."},
    {"恢复备份", "Restore a backup"},
    {"备份 ({1})", "Backups ({1})"},
    {"未保存: 没有备份: {1}", "Not saved: no backup: {1}"},
    {"未保存: 驱动器没有回答每个参数块, 没有备份", "Not saved: the drive did not answer every parameter block, so there is no backup"},
    {"未保存: 没有备份文件夹: {1}", "Not saved: no backup folder: {1}"},
    {"没有备份文件夹: {1}", "No backup folder: {1}"},
    {"警告: {1}", "Warning: {1}"},

    // ---- The drives window ----
    {"本线路上的驱动器...", "Drives on this line..."},
    {"本线路上的驱动器", "Drives on this line"},
    {"扫描波特率", "Rates"},
    {"扫描地址", "Addresses"},
    {"扫描", "Scan"},
    {"取消", "Cancel"},
    {"读入主窗口", "Read into main window"},
    {"地址", "Address"},
    {"细分", "Subdivision"},
    {"工作模式", "Work mode"},
    {"波特率寄存器", "Drive baud"},
    {"备注", "Note"},
    {"结果", "Result"},
    {"{1} bit/s, 地址 {2}, 找到 {3}", "{1} bit/s, address {2}, {3} found"},
    {"扫描完毕: {1} 次探测, 找到 {2} 个", "Scan done: {1} probes, {2} found"},
    {"已取消: {1}/{2} 次探测后, 找到 {3} 个", "Cancelled after {1} of {2} probes, {3} found"},
    {"没有驱动器回答 ({1} 次探测): 请检查驱动器的电源和接线 (A 和 B 接反?), 或扩大扫描的波特率和地址",
     "No drive answered ({1} probes): check the drive's power and the wiring (A and B swapped?), or widen "
     "the rates and addresses scanned"},
    {"端口 {1} 在 {2} bit/s 打不开: 请检查端口是否存在, 是否被其他程序占用",
     "Port {1} does not open at {2} bit/s: check that it exists and that no other program holds it"},
    {"探测请求不能在 {1} 上发送 ({2} bit/s): 请检查端口和连接",
     "The probe could not be sent on {1} ({2} bit/s): check the port and the connection"},
    {"{1} 次探测收到不是正确回答的字节 (其他波特率, 干扰或另一个主站?)",
     "{1} probes got bytes that were no good reply (another speed, noise or a second master?)"},
    {"异常 {1}", "exception {1}"},
    {"波特率寄存器为 {1}, 回答于 {2}", "baud register says {1}, answered at {2}"},
    {"细分 {1} 不是 1 2 4 8 16 32 64 128 之一", "subdivision {1} is not one of 1 2 4 8 16 32 64 128"},
    {"主窗口正在与驱动器通信, 请在它完成后再扫描。",
     "The main window is working with the drive; scan when it has finished."},
    {"扫描波特率 \"{1}\" 不能用: 请写 50 到 4000000 之间的波特率, 用逗号分开, 每个只写一次, 如 9600,19200。",
     "Rates \"{1}\" cannot be scanned: give rates from 50 to 4000000 bit/s, separated by commas, each once, "
     "as 9600,19200."},
    {"扫描地址 \"{1}\" 不能用: 请写 1 到 247 之间的地址, 用逗号和从小到大的范围, 每个只写一次, 如 1-8,12。",
     "Addresses \"{1}\" cannot be scanned: give addresses from 1 to 247 with commas and rising ranges, "
     "each once, as 1-8,12."},
    {"请在表中选择一个驱动器。", "Select one drive in the table."},
    {"保存主窗口参数到所选驱动器", "Save form to selected drives"},
    {"保存文件到所选驱动器...", "Save file to selected drives..."},
    {"请在表中选择要保存的驱动器。", "Select the drives to save in the table."},
    {"参数文件未保存到驱动器:{1}", "The parameter file was not saved to the drives:{1}"},
    {"主窗口正在与驱动器通信, 请在它完成后再保存。",
     "The main window is working with the drive; save when it has finished."},
    {"所选驱动器的波特率不同: 请只选择同一波特率的驱动器, 再保存。",
     "The selected drives talk at different rates: select drives of one rate, then save."},
    {"等待", "waiting"},
    {"步骤 {1}/{2}", "step {1} of {2}"},
    {"已保存, 备份: {1}", "saved, backup: {1}"},
    {"已保存", "saved"},
    {"未写入: 值不能保存", "nothing written: a value cannot be saved"},
    {"第 {1} 步失败, 以后的步骤未发送", "step {1} failed; the later steps were not sent"},
    {"未写入: 备份文件写不了", "nothing written: the backup file could not be written"},
    {"未写入: 驱动器没有回答备份的读取", "nothing written: the drive did not answer the backup's read"},
    {"已取消, 未发送", "cancelled, nothing sent"},
    {"已取消: {1} 步已确认, 未存入闪存", "cancelled: {1} steps confirmed, not stored in flash"},
    {"已取消: {1} 个已保存, {2} 个未保存", "Cancelled: {1} saved, {2} not saved"},
    {"保存完毕: {1} 个已保存, {2} 个未保存", "Save done: {1} saved, {2} not saved"},
    {"新地址", "New"},
    {"改地址", "Readdress"},
    {"新地址 \"{1}\" 不能用: 请写 1 到 247 之间的地址。",
     "New address \"{1}\" cannot be used: give an address from 1 to 247."},
    {"主窗口正在与驱动器通信, 请在它完成后再改地址。",
     "The main window is working with the drive; readdress when it has finished."},
    {"地址 {1} 上没有驱动器回答, 什么也没写: 请检查线路, 或重新扫描",
     "Nothing answers at address {1}; nothing was written: check the line, or scan again"},
    {"地址 {1} 上的回答不是正确的回答, 什么也没写: 请检查波特率和线路",
     "What answers at address {1} is no clean reply; nothing was written: check the rate and the line"},
    {"地址 {1} 上已有设备回答, 什么也没写: 两个驱动器不能共用一个地址; 请选择另一个地址, 或把那个驱动器从线路上取下",
     "Something answers at address {1}; nothing was written: two drives must not share an address; choose "
     "another one, or take that drive off the line"},
    {"请求写不到线路上, 什么也没写: 请检查端口", "The request could not be written; nothing was written: check the port"},
    {"新地址 {1} 就是驱动器现在的地址: 没有要改的", "{1} is the drive's address already: nothing to change"},
    {"第 1 步失败, 什么也没改", "step 1 failed; nothing was changed"},
    {"第 2 步失败: 新地址已写入但没有存入闪存, 驱动器重启后还是原来的地址",
     "step 2 failed: the address is written but not stored; the drive keeps its old one after a restart"},
    {"新地址 {1} 已存入闪存, 驱动器重启后生效", "address {1} stored in flash; the drive takes it after a restart"},
    {"请现在重启驱动器 (断电再通电): 正在等待它在地址 {1} 回答, 取消停止等待",
     "Restart the drive now (power off and on): waiting for it to answer at address {1}; Cancel ends the wait"},
    {"已改为地址 {1}", "readdressed to {1}"},
    {"驱动器在地址 {1} 回答: 地址已改好", "The drive answers at address {1}: it is readdressed"},
    {"驱动器在 {1} 秒内没有在地址 {2} 回答: 驱动器已存入地址 {3}, 重启后请重新扫描确认",
     "The drive did not answer at address {2} within {1} s: it has stored address {3}; after its restart scan "
     "again to confirm"},
    {"已停止等待: 驱动器已存入地址 {1}, 重启后请重新扫描确认",
     "The wait is stopped: the drive has stored address {1}; after its restart scan again to confirm"},
};

// A row's text cut at its markers: the literal pieces, and the marker number after each piece but the last.
struct Shape {
    // Views into the text given to ShapeOf, which must outlive the Shape; the string literals of
    // kRows do. There is always one piece more than there are markers, and a piece may be empty:
    // "{1} 行" gives "" and " 行".
    std::vector<std::string_view> pieces;
    // The marker digits, 1 to 9, in the order in which they stand in this text. The English of a
    // row may have them in another order than the written text.
    std::vector<int> markers;
};

// Cuts from left to right: "步骤 {1}/{2}" gives the pieces "步骤 ", "/" and "" with the markers 1 and
// 2. A text without markers gives itself as the only piece and an empty marker list, by which
// TheLookup tells the plain rows apart.
Shape ShapeOf(std::string_view text) {
    Shape shape;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find('{', start);
        // A marker is exactly a brace, one digit from 1 to 9 and a closing brace. The length test
        // must come before the indexing, which would otherwise read past the end of the text. At a
        // '{' that opens no marker the scan ends, and everything from start on becomes the last
        // piece.
        if (at == std::string_view::npos || at + 2 >= text.size() || text[at + 2] != '}' ||
            text[at + 1] < '1' || text[at + 1] > '9') {
            shape.pieces.push_back(text.substr(start));
            return shape;
        }
        // Pushed even when empty, as before a marker at the very start or between two adjacent
        // ones; this keeps pieces one longer than markers.
        shape.pieces.push_back(text.substr(start, at - start));
        shape.markers.push_back(text[at + 1] - '0');
        // Steps over the three characters of the marker. After a marker at the end of the text
        // start equals text.size(): find then gives npos and substr an empty view, which becomes
        // the last piece.
        start = at + 3;
    }
}

// The parts of text at the shape's markers, or nothing when text has another shape.
std::optional<std::array<std::string_view, 10>> Match(const Shape &shape, std::string_view text) {
    // Indexed by marker number, so slot 0 stays unused, and the slots of numbers that the shape
    // lacks stay empty.
    std::array<std::string_view, 10> parts{};
    // substr stops at the end of the text, so a text shorter than the piece simply compares
    // unequal. An empty first piece lets every text pass to the tests below.
    if (text.substr(0, shape.pieces[0].size()) != shape.pieces[0])
        return std::nullopt;
    // pos is where the next part begins. It never passes text.size(), and the unsigned subtraction
    // text.size() - pos below relies on that.
    std::size_t pos = shape.pieces[0].size();
    for (std::size_t i = 0; i < shape.markers.size(); ++i) {
        const std::string_view next = shape.pieces[i + 1];
        const bool last = i + 1 == shape.markers.size();
        // A part before the last one ends where the next piece first occurs from pos on, and that
        // choice is not tried again further right: in "步骤 3/7" the first part runs to the first
        // "/" and is "3". Between two adjacent markers there is nothing to search for, so the
        // earlier one takes an empty part.
        std::size_t end;
        // The last piece is compared with the end of the text, not searched for, so nothing may
        // follow it, and the part may itself contain that piece. The size test against what is
        // left after pos comes first: it keeps text.size() - next.size() from wrapping around and
        // the last piece from overlapping one matched earlier.
        if (last)
            end = next.size() <= text.size() - pos && text.substr(text.size() - next.size()) == next
                      ? text.size() - next.size()
                      : std::string_view::npos;
        else
            end = next.empty() ? pos : text.find(next, pos);
        if (end == std::string_view::npos || end < pos)
            return std::nullopt;
        // A part may be empty. A number that stood twice in a written text would keep only its
        // later part, so each number belongs there once.
        parts[static_cast<std::size_t>(shape.markers[i])] = text.substr(pos, end - pos);
        pos = end + next.size();
    }
    // With markers the loop has already tied the last piece to the end of the text. Without them
    // only the start was compared, so the lengths must agree too.
    if (shape.markers.empty() && pos != text.size())
        return std::nullopt;
    return parts;
}

// Sets the parts in by number, not by position, so the English may turn them round: with 600 for
// {1} and 50 for {2}, "Reduced current: {2}% torque at 0-{1} Rpm" becomes "Reduced current: 50%
// torque at 0-600 Rpm". A number that the written text lacks adds nothing.
std::string Fill(const Shape &shape, const std::array<std::string_view, 10> &parts) {
    // The result owns its characters, so it does not depend on the views in parts once it is
    // built.
    std::string out(shape.pieces[0]);
    for (std::size_t i = 0; i < shape.markers.size(); ++i) {
        out += parts[static_cast<std::size_t>(shape.markers[i])];
        out += shape.pieces[i + 1];
    }
    return out;
}

// A plain text is found by one hash lookup. Shapes have to be tried one by one, and as the first
// match wins, the vector keeps them in table order.
struct Lookup {
    std::unordered_map<std::string_view, const char *> exact;
    std::vector<std::pair<Shape, Shape>> shaped; // written, English
};

const Lookup &TheLookup() {
    // Built on the first call and kept for the rest of the program; a function's static is
    // initialised once even when several threads arrive together. It is const, so later calls only
    // read it.
    static const Lookup lookup = [] {
        Lookup l;
        for (const WindowTextRow &row : kRows) {
            Shape written = ShapeOf(row.written);
            // The written text alone decides where a row goes. emplace leaves an existing key as
            // it is, so of two plain rows with the same written text the earlier one counts.
            if (written.markers.empty())
                l.exact.emplace(row.written, row.english);
            else
                l.shaped.emplace_back(std::move(written), ShapeOf(row.english));
        }
        return l;
    }();
    return lookup;
}

} // namespace

std::optional<std::string> EnglishText(std::string_view written) {
    const Lookup &lookup = TheLookup();
    // The exact rows must come first: "1 处不同" has a row of its own and gives "1 difference", where
    // the shape "{1} 处不同" would make it "1 differences". "3 处不同" is not in the map and gets "3
    // differences" from the shape.
    if (const auto it = lookup.exact.find(written); it != lookup.exact.end())
        return std::string(it->second);
    // A row whose shape also fits longer texts must stand below the rows for those. Were "{1} 次查询,
    // 最后 {2}" tried too early, its {2} would swallow "12:00:00.000, 每秒 2.0 次" whole and leave that
    // Chinese in the English line.
    for (const auto &[from, to] : lookup.shaped)
        if (const auto parts = Match(from, written))
            return Fill(to, *parts);
    return std::nullopt;
}

// count is only written, its old value is not read. No null row closes the table, so count is the
// caller's only bound; the pointer stays valid as long as the program runs.
const WindowTextRow *WindowTextRows(std::size_t &count) {
    count = std::size(kRows);
    return kRows;
}

} // namespace vexlor::app
