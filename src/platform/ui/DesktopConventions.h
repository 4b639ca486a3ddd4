#pragma once

#include <QIcon>
#include <QProxyStyle>

class QApplication;
class QPainter;

// How every window of the program answers the keyboard and shows its state,
// whatever window it is: flat buttons show hover, press and focus; a focused
// button is pressed by Enter as well as Space; every window carries the
// program's icon.
namespace DesktopConventions {

// Installs the style, the key handling and the icon on the application.
void install(QApplication& app);

// The program's icon, made from the picture the program ships.
QIcon programIcon();

// The focus frame of the program's own controls: a dotted line in the
// highlight colour along `rect`.
void drawFocusFrame(QPainter& painter, const QRect& rect, const QPalette& palette);

}  // namespace DesktopConventions

// Flat buttons draw no bevel of their own; this style gives them one while the
// pointer is over them or they are pressed, and a focus frame while they have
// the focus. Everything else is drawn by the base style.
class DesktopStyle : public QProxyStyle {
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
