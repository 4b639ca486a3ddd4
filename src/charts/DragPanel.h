#pragma once

#include <QFrame>
#include <QPoint>

// A small floating panel that the user picks up by its background and drops
// on a grid (fpSpread), which reports the drop; the window then moves the
// panel there. Dropped anywhere else, it stays where it was.
class DragPanel : public QFrame {
    Q_OBJECT
public:
    using QFrame::QFrame;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint pressedAt_;
    bool pressed_ = false;
};
