#pragma once
// The edit box of the layer: a line edit that takes pasted text as the platform's single-line edit
// does, up to its first line feed and without a carriage return right before it, so a cell copied from
// a spreadsheet ("5\r\n") pastes as "5". Lone CRs and other control characters stay, as there. A text
// the program sets (setText) is kept as given.

#include <QClipboard>
#include <QLineEdit>
#include <QString>

namespace vexlor::ui::qt {

// text up to its first line feed, less a carriage return right before it.
QString UpToFirstLineFeed(const QString &text);

class SingleLineEdit : public QLineEdit {
  public:
    using QLineEdit::QLineEdit;

  protected:
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

  private:
    void PasteFrom(QClipboard::Mode mode);
};

} // namespace vexlor::ui::qt
