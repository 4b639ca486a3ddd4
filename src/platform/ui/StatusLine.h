#pragma once

#include <QStatusBar>

class QLabel;

// The main window's one-line status bar: a text stays until the next is set.
class StatusLine : public QStatusBar {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    void setSimpleText(const QString& text);
    QString simpleText() const;

private:
    QLabel* label_;
};
