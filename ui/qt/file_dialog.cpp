#include "ui/file_dialog.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"

#include <QFileDialog>
#include <QFileInfo>

namespace vexlor::ui {

std::optional<std::string> ShowSaveFileDialog(const Dialog &owner, const SaveFileRequest &request) {
    QString path =
        QFileDialog::getSaveFileName(owner.impl().window, qt::ToQt(request.title),
                                     qt::ToQt(request.suggestedName), qt::ToQt(request.filterName));
    if (path.isEmpty())
        return std::nullopt;
    if (!request.extension.empty() && QFileInfo(path).suffix().isEmpty())
        path += "." + qt::ToQt(request.extension);
    return qt::FromQt(path);
}

} // namespace vexlor::ui
