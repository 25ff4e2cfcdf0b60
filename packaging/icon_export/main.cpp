// vexlor-icon-export: writes the application icon (ui/icon_drawing.h, the drawing the windows show) as
// the files the packages install, so no icon file is drawn or copied by hand:
//   OUT/hicolor/NxN/apps/vexlortool.png     N = 16 22 24 32 48 64 128 256 (freedesktop icon theme)
//   OUT/hicolor/scalable/apps/vexlortool.svg
//   OUT/vexlortool.ico                      16 20 24 32 40 48 64 256 (the Windows resource)
// Exit status 0 when every file was written, 1 otherwise (the reason on standard error).
#include "packaging/icon_export/ico_file.h"
#include "packaging/icon_export/icon_svg.h"
#include "ui/qt/app_icon.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <cstdio>
#include <string>

namespace {

bool WriteFile(const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
        !file.flush()) {
        std::fprintf(stderr, "vexlor-icon-export: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

QByteArray Png(int size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    vexlor::ui::qt::RenderAppIcon(size).save(&buffer, "PNG");
    return bytes;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vexlor-icon-export OUT-FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    bool ok = true;
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const QString dim = QString::number(size);
        ok = WriteFile(out + "/hicolor/" + dim + "x" + dim + "/apps/vexlortool.png", Png(size)) && ok;
    }
    const std::string svg = vexlor::packaging::IconToSvg(vexlor::ui::AppIconDrawing());
    ok = WriteFile(out + "/hicolor/scalable/apps/vexlortool.svg", QByteArray::fromStdString(svg)) && ok;
    std::vector<vexlor::packaging::IcoImage> images;
    for (const int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        const QByteArray png = Png(size);
        images.push_back({size, png.toStdString()});
    }
    ok = WriteFile(out + "/vexlortool.ico",
                   QByteArray::fromStdString(vexlor::packaging::MakeIcoFile(images))) &&
         ok;
    return ok ? 0 : 1;
}
