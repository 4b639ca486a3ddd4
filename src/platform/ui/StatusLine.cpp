/*
 * Status text lives in one plain-text label stretched across the bar; it stays until replaced and
 * is never read as markup.
 */
#include "platform/ui/StatusLine.h"

#include <QLabel>

StatusLine::StatusLine(QWidget* parent) : QStatusBar(parent), label_(new QLabel(this))
{
    label_->setTextFormat(Qt::PlainText);
    addWidget(label_, 1);
}

void StatusLine::setSimpleText(const QString& text)
{
    label_->setText(text);
}

QString StatusLine::simpleText() const
{
    return label_->text();
}
