#pragma once
// UTF-8 std::string <-> QString at the layer's boundary.

#include <QString>

#include <string>
#include <string_view>

namespace vexlor::ui::qt {

inline QString ToQt(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
inline std::string FromQt(const QString &text) {
    return text.toUtf8().toStdString();
}

// A template caption as shown: "\r\n" becomes a line break.
inline QString CaptionToQt(std::string_view caption) {
    QString s = ToQt(caption);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace vexlor::ui::qt
