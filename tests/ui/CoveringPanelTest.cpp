/*
 * Checks CoveringPanel::watch: while a watched panel is shown and raised, controls it wholly
 * covers drop to NoFocus, and they get StrongFocus back when it hides. Window builds one watched
 * panel over a button it fully covers, a button whose edge stays visible, and a button of its own.
 */
#include "platform/ui/CoveringPanel.h"

#include <QFrame>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

struct Window {
    QWidget window;
    QPushButton* under = new QPushButton("under", &window);    // wholly below the panel
    QPushButton* partly = new QPushButton("partly", &window);  // its edge shows beside the panel
    QPushButton* inside = nullptr;
    QFrame* panel = new QFrame(&window);

    Window()
    {
        window.resize(400, 300);
        under->setGeometry(20, 20, 80, 30);
        partly->setGeometry(150, 20, 120, 30);
        panel->setGeometry(10, 10, 200, 200);
        inside = new QPushButton("inside", panel);
        inside->setGeometry(10, 150, 80, 30);
        panel->hide();
        // Watched while hidden, so the focus changes follow the show, raise and hide calls in each
        // test.
        CoveringPanel::watch(panel);
        window.show();
    }
};

TEST(CoveringPanel, WhatThePanelHidesWhollyTakesNoTabUntilItCloses)
{
    Window w;
    ASSERT_EQ(w.under->focusPolicy(), Qt::StrongFocus);
    w.panel->show();
    w.panel->raise();
    EXPECT_EQ(w.under->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(w.partly->focusPolicy(), Qt::StrongFocus) << "a control with a visible edge can still be reached";
    EXPECT_EQ(w.inside->focusPolicy(), Qt::StrongFocus) << "the panel's own controls";
    w.panel->hide();
    EXPECT_EQ(w.under->focusPolicy(), Qt::StrongFocus);
}

TEST(CoveringPanel, APanelOnTopOfAnotherHidesTheOneBelowAndGivesItBackWhenItCloses)
{
    Window w;
    auto* second = new QFrame(&w.window);
    second->setGeometry(0, 100, 300, 150);  // over the first panel's button
    second->hide();
    CoveringPanel::watch(second);
    w.panel->show();
    w.panel->raise();
    second->show();
    second->raise();
    // The second panel covers the first panel's own button, so that button loses focus too.
    EXPECT_EQ(w.inside->focusPolicy(), Qt::NoFocus);
    w.panel->raise();  // the first panel brought back on top
    // With the first panel on top again, its button regains focus, while "under" stays covered by
    // it.
    EXPECT_EQ(w.inside->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w.under->focusPolicy(), Qt::NoFocus);
    second->hide();
    w.panel->hide();
    EXPECT_EQ(w.inside->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(w.under->focusPolicy(), Qt::StrongFocus);
}

}  // namespace
