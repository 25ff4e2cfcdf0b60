#pragma once
// The top-level window of a ui::Dialog. It turns Qt's events into the dialog's behaviour: Enter, Escape
// and the close box as commands, focus and tool-tip requests of the controls, and timer ticks.

#include <QDialog>

namespace vexlor::ui {
class Dialog;
}

namespace vexlor::ui::qt {

// A timer tick waiting for delivery (at most one per timer: ticks merge while the thread is busy).
class TimerTickEvent;

class DialogWindow : public QDialog {
  public:
    explicit DialogWindow(Dialog &dialog);
    ~DialogWindow() override;

    // Watches a control (or the edit field inside one) that belongs to template index.
    void Watch(QObject *object, std::size_t index);

    void reject() override;

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    bool event(QEvent *event) override;

  private:
    bool HandleKey(QKeyEvent *key);
    Dialog &dialog_;
};

// Starts the tick delivery of one of the dialog's timers.
int StartQtTimer(DialogWindow &window, int periodMs);

} // namespace vexlor::ui::qt
