#include "ui/application.h"

#include "ui/message_box.h"

#include <QApplication>

namespace vexlor::ui {

int Application::Run(int argc, char **argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vexlortool"));
    InitInstance();
    return 0;
}

namespace {
QApplication *g_sessionApp = nullptr;
} // namespace

PlatformSession::PlatformSession() {
    if (QApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "vexlortool";
    static char *argv[] = {name, nullptr};
    g_sessionApp = new QApplication(argc, argv);
    owner_ = true;
}

PlatformSession::~PlatformSession() {
    if (owner_) {
        delete g_sessionApp;
        g_sessionApp = nullptr;
    }
}

} // namespace vexlor::ui
