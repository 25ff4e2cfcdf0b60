/*
 * Opens and saves through one modal QFileDialog over the owner's window, with the save flag
 * choosing between the two behaviours. The path picked comes back as a string, a cancelled dialog
 * as nullopt.
 */
#include "ui/file_dialog.h"
#include "ui/dialog.h"
#include "ui/qt/dialog_impl.h"
#include "ui/qt/dialog_window.h"
#include "ui/qt/text.h"
#include "ui/shown_text.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTimer>

namespace vexlor::ui {

namespace {

std::optional<std::string> RunFileDialog(const Dialog &owner, const SaveFileRequest &request, bool save) {
    QString start = qt::ToQt(request.folder);
    // Folder /a with name b.txt starts the dialog at /a/b.txt; opening ignores the suggested name.
    if (save && !request.suggestedName.empty())
        start = start.isEmpty() ? qt::ToQt(request.suggestedName)
                                : QDir(start).filePath(qt::ToQt(request.suggestedName));
    QFileDialog dialog(owner.impl().window, qt::ToQt(ShownText(request.title)), start,
                       qt::ToQt(ShownText(request.filterName)));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.extension.empty())
        dialog.setDefaultSuffix(qt::ToQt(request.extension)); // added when the typed name has none
    // The file-name field takes the keyboard, so a typed path and Return is taken at once.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // Runs inside exec()'s loop, since a zero timer cannot fire before it. The field is found
        // by the object name Qt gives it; where the dialog has no such field, the focus stays as
        // it is.
        if (auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            name->setFocus(Qt::OtherFocusReason);
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return qt::FromQt(dialog.selectedFiles().first());
}

} // namespace

std::optional<std::string> ShowSaveFileDialog(const Dialog &owner, const SaveFileRequest &request) {
    return RunFileDialog(owner, request, true);
}

std::optional<std::string> ShowOpenFileDialog(const Dialog &owner, const SaveFileRequest &request) {
    return RunFileDialog(owner, request, false);
}

} // namespace vexlor::ui
