#pragma once

#include <QFrame>
#include <QPoint>

class fpSpread;

// A small floating panel that the user picks up by its background and drops
// on a grid (fpSpread), which reports the drop; the window then moves the
// panel there. Dropped anywhere else, it stays where it was. From the
// keyboard, Enter on the focused panel drops it on its grid's active cell.
class DragPanel : public QFrame {
    Q_OBJECT
public:
    explicit DragPanel(QWidget* parent = nullptr);

    // The grid that Enter drops the panel on.
    void setDropTarget(fpSpread* grid) { target_ = grid; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void dropOnActiveCell();

    QPoint pressedAt_;
    bool pressed_ = false;
    fpSpread* target_ = nullptr;
};
