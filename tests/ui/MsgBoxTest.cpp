#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs look(box) once the message box is up; look must close the box.
void whenTheBoxIsUp(const std::function<void(QMessageBox*)>& look)
{
    QTimer::singleShot(10, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible() && box->windowHandle() && box->windowHandle()->isExposed())
            look(box);
        else
            whenTheBoxIsUp(look);
    });
}

TEST(MsgBox, EnterAnswersTheSecondButtonWhenItIsTheDefault)
{
    for (const auto& [style, expected] : {std::pair{vbYesNo | vbDefaultButton2, vbNo}, std::pair{int(vbYesNo), vbYes}}) {
        whenTheBoxIsUp([](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); });
        EXPECT_EQ(MsgBox(QStringLiteral("Erase everything?"), style, QStringLiteral("WARNING!")), expected) << style;
    }
}

// Waits until the box stands at the size it fixed for itself and the window
// system has shown it so; late reports of the window system come in meanwhile.
void settle(QMessageBox* box)
{
    const auto still = [box] {
        return box->size() == box->minimumSize() && box->size() == box->maximumSize()
            && box->windowHandle()->size() == box->size();
    };
    (void)QTest::qWaitFor(still, 2000);
    QTest::qWait(50);
    (void)QTest::qWaitFor(still, 2000);
}

// What keeps part of the box's text or title from the user, if anything.
std::vector<std::string> cutOff(QMessageBox* box, const char* when)
{
    std::vector<std::string> faults;
    const auto fault = [&](const QString& what) {
        faults.push_back(QStringLiteral("%1: %2").arg(QLatin1String(when), what).toStdString());
    };
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!box->rect().contains(label->geometry()))
        fault(QStringLiteral("the text stands partly outside the box"));
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (label->height() < needed)
            fault(QStringLiteral("text %1 px high, its lines need %2").arg(label->height()).arg(needed));
    } else {
        int longest = 0;
        for (const QString& line : label->text().split(QLatin1Char('\n')))
            longest = std::max(longest, label->fontMetrics().horizontalAdvance(line));
        if (label->contentsRect().width() < longest)
            fault(QStringLiteral("text %1 px wide, its longest line needs %2")
                      .arg(label->contentsRect().width())
                      .arg(longest));
    }
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int title = QFontMetrics(titleFont).horizontalAdvance(box->windowTitle());
    if (box->width() < title)
        fault(QStringLiteral("box %1 px wide, its title alone needs %2").arg(box->width()).arg(title));
    return faults;
}

struct WholeText {
    const char* name;
    QString prompt;
    int style;
    QString title;
};

void PrintTo(const WholeText& c, std::ostream* out)
{
    *out << c.name;
}

// Offscreen: the window system reports the size the box was made with after
// the box has fixed its own, the box lays itself out again, and then the window
// system shows it at the size it has fixed.
void reportTheSizeItWasMadeWith(QMessageBox* box)
{
    box->windowHandle()->resize(QSize(100, 30));
    (void)QTest::qWaitFor([box] { return box->size() == QSize(100, 30); }, 2000);
    QCoreApplication::postEvent(box, new QEvent(QEvent::LayoutRequest));
    QCoreApplication::sendPostedEvents(box, QEvent::LayoutRequest);
    box->windowHandle()->resize(box->minimumSize());
}

class MsgBoxWholeText : public ::testing::TestWithParam<WholeText> {};

// Under a window manager the window system now and then tells a box, after it
// has fixed its size, the size it was made with, and the box lays itself out
// again before the window system catches up; there each box is shown many
// times. Offscreen that report never comes by itself, so it is made.
TEST_P(MsgBoxWholeText, ShowsItsWholeTextAndTitle)
{
    const WholeText& c = GetParam();
    QMainWindow main;
    main.resize(900, 650);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    const bool offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
    const int shows = offscreen ? 1 : 25;
    for (int shown = 0; shown < shows; ++shown) {
        std::vector<std::string> faults;
        whenTheBoxIsUp([&](QMessageBox* box) {
            settle(box);
            faults = cutOff(box, "shown");
            if (offscreen) {
                reportTheSizeItWasMadeWith(box);
                settle(box);
                for (std::string& fault : cutOff(box, "laid out again"))
                    faults.push_back(std::move(fault));
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        MsgBox(c.prompt, c.style, c.title);
        ASSERT_TRUE(faults.empty()) << "box " << shown + 1 << " of " << shows << ":\n"
                                    << ::testing::PrintToString(faults);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, MsgBoxWholeText,
    ::testing::Values(
        WholeText{"Short", QStringLiteral("Done!"), vbInformation, QStringLiteral("Quirevale")},
        WholeText{"OneLine", QStringLiteral("Please save the chart before you attach it to a song."), vbInformation,
                  QStringLiteral("Quirevale")},
        WholeText{"Question", QStringLiteral("Would you like to associate this music to a song in the database?"),
                  vbYesNo | vbQuestion, QStringLiteral("Quirevale")},
        WholeText{"LongQuestion",
                  QStringLiteral("The schedule has no title in its first row, so nothing can be sent. Would you like "
                                 "to type a title there now, or lay out a new schedule instead?"),
                  vbYesNo | vbQuestion, QStringLiteral("Quirevale")},
        WholeText{"SeveralLines", QStringLiteral("Sunday.set already exists.\rDo you want to replace it?"),
                  vbYesNo | vbExclamation | vbDefaultButton2, QStringLiteral("Quirevale")},
        WholeText{"TitleOnly", QString(), vbOKOnly,
                  QStringLiteral("Quirevale - the title of this box is longer than its message")}),
    [](const ::testing::TestParamInfo<WholeText>& info) { return std::string(info.param.name); });

}  // namespace
