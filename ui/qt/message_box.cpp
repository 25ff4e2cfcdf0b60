#include "ui/message_box.h"

#include "ui/busy_cursor.h"
#include "ui/dialog.h"
#include "ui/qt/text.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace vexlor::ui {
namespace {
std::function<void(const std::string &)> g_hook;
std::string g_title = "VexlorTool";
} // namespace

void SetMessageBoxHook(std::function<void(const std::string &)> hook) {
    g_hook = std::move(hook);
}

void SetApplicationTitle(const std::string &title) {
    g_title = title;
}

int MessageBox(const std::string &text) {
    // The box waits for a click: the operator sees the normal cursor over it, not a handler's wait cursor.
    const NormalCursor normal;
    if (g_hook) {
        // Copied first: the hook may replace itself.
        const auto hook = g_hook;
        hook(text);
        return kIdOk;
    }
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return kIdOk;
    }
    QMessageBox box(QMessageBox::NoIcon, qt::ToQt(g_title), qt::ToQt(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
    return kIdOk;
}

} // namespace vexlor::ui
