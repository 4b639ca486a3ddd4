#pragma once

#include "shell/ChildWindow.h"

class PictureBox;
class QLabel;
class QTimer;

// Shown at start-up over the main window; closes after three seconds, on a
// key, or on a click on its picture.
class frmSplash : public ChildWindow {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    void Form_Load() override;

    PictureBox* Image1;
    QLabel* lblVersion;
    QTimer* t;

public Q_SLOTS:
    void t_Timer();
    void Form_KeyPress(int keyAscii);
    void Image1_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
