/*
 * Keeps window texts as pairs of Chinese and English literals fixed at compile time. A caller
 * picks a constant and passes the language to MonitorText::In, which returns one half of the pair.
 * Nothing here remembers a language, so a text already on screen changes only when its caller asks
 * again and sets it anew.
 */
#pragma once
// The texts of the trend, traffic and ports windows in both languages.

namespace vexlor::app {

enum class MonitorLanguage { Chinese, English };

// The initialiser order is Chinese, then English; swapped literals would still compile. Both
// pointers refer to string literals, so they stay valid for the whole run and nobody frees them.
struct MonitorText {
    const char *zh;
    const char *en;
    // Tests for English alone, so another value added to MonitorLanguage would show Chinese until
    // this line handles it.
    const char *In(MonitorLanguage language) const { return language == MonitorLanguage::English ? en : zh; }
};

namespace monitor_text {
// Shared buttons and notes.
inline constexpr MonitorText kPause{"暂停", "Pause"};
inline constexpr MonitorText kResume{"继续", "Resume"};
inline constexpr MonitorText kClear{"清除", "Clear"};
inline constexpr MonitorText kClose{"关闭", "Close"};
// Ends in a colon and a space because the reason is to be appended.
inline constexpr MonitorText kSaveFailed{"保存失败: ", "Save failed: "};

// Trend.
inline constexpr MonitorText kTrendTitle{"运行曲线", "Trend"};
inline constexpr MonitorText kExportCsv{"导出CSV…", "Export CSV…"};
inline constexpr MonitorText kExportPng{"导出PNG…", "Export PNG…"};
inline constexpr MonitorText kCurrentPos{"当前位置", "Current Pos"};
inline constexpr MonitorText kObjectPos{"目标位置", "Object Pos"};
inline constexpr MonitorText kObjectRpm{"目标速度", "ObjectRpm"};
inline constexpr MonitorText kSteps{"步", "steps"};
inline constexpr MonitorText kRpm{"rpm", "rpm"};
// The English half quotes the check box in Chinese because that is its caption in the main
// window's template; the two must stay equal.
inline constexpr MonitorText kNoPolls{"尚无查询数据 (勾选\"查询运行参数\")",
                                      "No polls yet (check \"查询运行参数\")"};
// A printf format taking one int, as are kRowCount and kSkippedNote. Both halves need the same
// conversions in the same order.
inline constexpr MonitorText kPollCount{"%d 次查询", "%d polls"};
inline constexpr MonitorText kPausedNote{"已暂停", "paused"};
inline constexpr MonitorText kExportCsvTitle{"导出CSV", "Export CSV"};
inline constexpr MonitorText kExportPngTitle{"导出PNG", "Export PNG"};

// Traffic.
inline constexpr MonitorText kTrafficTitle{"通信监视", "Traffic"};
inline constexpr MonitorText kSave{"保存…", "Save…"};
inline constexpr MonitorText kSaveTitle{"保存通信记录", "Save traffic"};
inline constexpr MonitorText kTimeColumn{"时间", "Time"};
inline constexpr MonitorText kDirectionColumn{"方向", "Dir."};
inline constexpr MonitorText kBytesColumn{"数据", "Bytes"};
inline constexpr MonitorText kSummaryColumn{"解码", "Summary"};
inline constexpr MonitorText kSent{"发送", "Sent"};
inline constexpr MonitorText kReceived{"接收", "Received"};
inline constexpr MonitorText kNote{"端口", "Port"};
inline constexpr MonitorText kRowCount{"%d 行", "%d rows"};
// Starts with a comma to follow another text: 12 rows and 3 skipped frames can read "12 rows, 3
// frames not kept while paused".
inline constexpr MonitorText kSkippedNote{", 暂停中未记录 %d 帧", ", %d frames not kept while paused"};

// Ports.
inline constexpr MonitorText kPortsTitle{"串口列表", "Ports"};
inline constexpr MonitorText kRefresh{"刷新", "Refresh"};
inline constexpr MonitorText kPortColumn{"端口", "Port"};
inline constexpr MonitorText kStateColumn{"状态", "State"};
inline constexpr MonitorText kDeviceColumn{"设备", "Device"};
inline constexpr MonitorText kUsbIdColumn{"USB ID", "USB ID"};
inline constexpr MonitorText kVendorColumn{"厂商", "Vendor"};
inline constexpr MonitorText kProductColumn{"产品", "Product"};
inline constexpr MonitorText kSerialColumn{"序列号", "Serial"};
inline constexpr MonitorText kPresent{"存在", "present"};
inline constexpr MonitorText kMissing{"不存在", "missing"};
} // namespace monitor_text

} // namespace vexlor::app
