#pragma once

#include <QLabel>

// A picture (or text) that reports clicks, for the image controls of the windows.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
