// The message box on Qt: a QMessageBox with one OK button over the active window; without an
// application object (no screen) the text goes to the error stream.
#include "ui/message_box.h"

#include "ui/qt/text.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

namespace vexlor::ui {

void ShowMessageBoxWindow(const std::string &title, const std::string &text) {
    if (!QApplication::instance()) {
        std::fprintf(stderr, "%s\n", text.c_str());
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, qt::ToQt(title), qt::ToQt(text), QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace vexlor::ui
