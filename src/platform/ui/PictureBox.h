#pragma once

#include <QLabel>

// A picture (or text) that reports clicks, for the image controls of the
// windows. Like a button it takes the focus, is pressed by Space or Enter, and
// shows hover, press and focus.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    explicit PictureBox(const QString& text, QWidget* parent = nullptr);

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void setPressed(bool pressed);
    bool pressed_ = false;
    bool spaceDown_ = false;
};
