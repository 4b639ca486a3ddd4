#pragma once

#include <QWidget>

class QMdiSubWindow;

// Every window of the program but the main window: one instance at most,
// created and loaded (Form_Load) on first reference by the window registry,
// shown as a child of the main window, discarded when closed.
class ChildWindow : public QWidget {
    Q_OBJECT
public:
    explicit ChildWindow(QWidget* parent = nullptr);

    // Runs once, right after the window is created.
    virtual void Form_Load() {}

    void showChild();
    void hideChild();
    void closeChild();
    bool isShown() const;

    // Horizontally centred in the main window, topTwips from its top; a window
    // wider than the main window gets a negative left. A minimised window is
    // restored to its normal size first.
    void place(int topTwips = 500);

    // Moves the window to a point of the main window's client area, in pixels.
    void moveChild(int left, int top);
    // The window's outer size, frame included.
    QSize outerSize() const;

    QMdiSubWindow* frame() const;

protected:
    void closeEvent(QCloseEvent* event) override;
};
