// The icon files come from the window's own drawing: the SVG, rendered by an independent SVG renderer
// (Qt SVG), looks like the icon the window layer paints; the .ico holds PNG images as Windows reads them;
// the export tool writes every file the packages install.
#include "packaging/icon_export/ico_file.h"
#include "packaging/icon_export/icon_svg.h"
#include "tests/support/scratch_dir.h"
#include "ui/qt/app_icon.h"

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using vexlor::packaging::IcoImage;
using vexlor::packaging::IconToSvg;
using vexlor::packaging::MakeIcoFile;

QImage RenderSvg(const std::string &svg, int size) {
    QSvgRenderer renderer(QByteArray::fromStdString(svg));
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p);
    return image;
}

// The share of pixels where any channel (alpha included) differs by more than tolerance.
double ShareOfDifferentPixels(const QImage &a, const QImage &b, int tolerance) {
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int different = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance ||
                std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
                ++different;
        }
    }
    return static_cast<double>(different) / (x.width() * x.height());
}

class SvgExport : public ::testing::TestWithParam<int> {};

TEST_P(SvgExport, LooksLikeTheIconTheWindowPaints) {
    const int size = GetParam();
    const std::string svg = IconToSvg(vexlor::ui::AppIconDrawing());
    ASSERT_TRUE(QSvgRenderer(QByteArray::fromStdString(svg)).isValid()) << svg;
    // Edges may be antialiased a little differently; shapes, colours and pens must agree.
    EXPECT_LT(ShareOfDifferentPixels(RenderSvg(svg, size), vexlor::ui::qt::RenderAppIcon(size), 40), 0.01)
        << svg;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SvgExport, ::testing::Values(48, 128, 256));

TEST(SvgExport, AnotherDrawingDoesNotPass) {
    // The comparison sees a fault of one shape: the closed-loop arc turned the other way.
    auto shapes = vexlor::ui::AppIconDrawing();
    for (auto &s : shapes)
        if (s.kind == vexlor::ui::IconShapeKind::Arc)
            s.span = -s.span;
    EXPECT_GT(
        ShareOfDifferentPixels(RenderSvg(IconToSvg(shapes), 128), vexlor::ui::qt::RenderAppIcon(128), 40),
        0.01);
}

std::uint32_t Le(const std::string &b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

TEST(IcoFile, DirectoryNamesEachPngImage) {
    const std::string png16 = "\x89PNG-sixteen", png256 = "\x89PNG-two-hundred-fifty-six";
    const std::string ico = MakeIcoFile({{16, png16}, {256, png256}});
    ASSERT_EQ(ico.size(), 6 + 2 * 16 + png16.size() + png256.size());
    EXPECT_EQ(Le(ico, 0, 2), 0u); // reserved
    EXPECT_EQ(Le(ico, 2, 2), 1u); // an icon
    EXPECT_EQ(Le(ico, 4, 2), 2u); // two images
    const struct {
        std::size_t entry;
        unsigned dimension;
        const std::string &png;
        std::uint32_t offset;
    } expected[] = {{6, 16, png16, 38}, {22, 0, png256, static_cast<std::uint32_t>(38 + png16.size())}};
    for (const auto &e : expected) {
        EXPECT_EQ(Le(ico, e.entry, 1), e.dimension);     // width (0 is 256)
        EXPECT_EQ(Le(ico, e.entry + 1, 1), e.dimension); // height
        EXPECT_EQ(Le(ico, e.entry + 4, 2), 1u);          // planes
        EXPECT_EQ(Le(ico, e.entry + 6, 2), 32u);         // bits per pixel
        EXPECT_EQ(Le(ico, e.entry + 8, 4), e.png.size());
        EXPECT_EQ(Le(ico, e.entry + 12, 4), e.offset);
        EXPECT_EQ(ico.substr(e.offset, e.png.size()), e.png);
    }
}

TEST(IcoFile, RefusesWhatWindowsCannotRead) {
    EXPECT_THROW(MakeIcoFile({}), std::invalid_argument);
    EXPECT_THROW(MakeIcoFile({{0, "x"}}), std::invalid_argument);
    EXPECT_THROW(MakeIcoFile({{257, "x"}}), std::invalid_argument);
}

TEST(IconExportTool, WritesEveryFileThePackagesInstall) {
    vexlor::test::ScratchDir dir;
    const std::string command = std::string("'") + VEXLOR_ICON_EXPORT + "' '" + dir.File("icons") + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string dim = std::to_string(size);
        const QImage png(
            QString::fromStdString(dir.File("icons/hicolor/" + dim + "x" + dim + "/apps/vexlortool.png")));
        EXPECT_EQ(png.size(), QSize(size, size)) << size;
        EXPECT_TRUE(png.hasAlphaChannel());
    }
    QSvgRenderer svg(QString::fromStdString(dir.File("icons/hicolor/scalable/apps/vexlortool.svg")));
    EXPECT_TRUE(svg.isValid());
    const QImage ico(QString::fromStdString(dir.File("icons/vexlortool.ico")), "ICO");
    EXPECT_FALSE(ico.isNull()); // Qt's own ICO reader takes it
}

TEST(IconExportTool, FailsWhenItCannotWrite) {
    vexlor::test::ScratchDir dir;
    std::FILE *f = std::fopen(dir.File("file").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    const std::string command =
        std::string("'") + VEXLOR_ICON_EXPORT + "' '" + dir.File("file") + "/icons' 2>/dev/null";
    const int status = std::system(command.c_str());
    EXPECT_NE(status, 0);
}

} // namespace
