#pragma once

#include "support/ScriptedDialog.h"
#include "support/ScriptedMsgBox.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

#include "shell/frmMDI.h"

// A fresh program folder for each test: the delivered db1.mdb, config/ and the
// empty data folders under QUIREVALE_HOME, the database open on dbConnection,
// a main window (not shown) whose area holds the windows, today fixed at
// 1 March 2026, and scripted message boxes and file dialogs.
class ProgramFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString home() const { return dir_->path(); }
    QString path(const QString& relative) const;
    frmMDI& mdi() { return *mdi_; }

    // Runs SQL on the open database (for arranging and checking rows).
    void exec(const QString& sql, const QVariantList& params = {});
    QString scalar(const QString& sql, const QVariantList& params = {});
    int count(const QString& sql, const QVariantList& params = {});
    // The titles recorded as played on `date` under their song's own title,
    // in the order they were written.
    QStringList playsOf(const QString& date);

    // Makes the database like one made before it kept each song's latest play.
    void dropKeptLatestPlays();

    // Lets queued events (timers, deferred deletes) run.
    static void settle(int milliseconds = 0);

    static QDate testToday() { return QDate(2026, 3, 1); }

    ScriptedMsgBox msgBox;
    ScriptedDialog dialog;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<frmMDI> mdi_;
    QByteArray previousHome_;
};

// Makes a program folder at `folder` like the build's, from the delivered files.
void makeProgramFolder(const QString& folder);
