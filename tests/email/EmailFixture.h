/*
 * Gives each e-mail test a program folder plus fresh temporary folders for the user settings and
 * for the password key. It points QSettings paths and an environment variable at those folders,
 * and puts the variable back after the test. Helpers add people to the personell table, open and
 * close the e-mail window through the window registry, read a grid's first column and read a
 * stored preference.
 */
#pragma once

#include "email/frmEmail.h"
#include "platform/grid/fpSpread.h"
#include "shell/WindowRegistry.h"
#include "support/ProgramFolderFixture.h"

#include <QSettings>
#include <QTemporaryDir>

// A program folder with the e-mail window's own outside state made fresh for
// each test: the user's settings (where the mail component keeps its values)
// and the folder of the key that protects the remembered password.
class EmailFixture : public ProgramFolderFixture {
protected:
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        // Both native and INI user-scope settings are redirected, so no test reads or writes the
        // real user's settings whichever format the mail component uses.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        // The earlier value is saved before useKeyFolder overwrites it, so TearDown can restore
        // it.
        previousKeyDir_ = qgetenv("QUIREVALE_KEY_DIR");
        useKeyFolder(keys_.path());
    }

    void TearDown() override
    {
        ProgramFolderFixture::TearDown();
        // An empty saved value is treated as unset, so a variable that was set but empty comes
        // back unset.
        if (previousKeyDir_.isEmpty())
            qunsetenv("QUIREVALE_KEY_DIR");
        else
            qputenv("QUIREVALE_KEY_DIR", previousKeyDir_);
    }

    static void useKeyFolder(const QString& folder) { qputenv("QUIREVALE_KEY_DIR", QFile::encodeName(folder)); }
    QString settingsFolder() const { return settings_.path(); }

    void addPerson(const QString& first, const QString& last, const QString& email)
    {
        exec("INSERT INTO personell (fName, lName, email) VALUES (?, ?, ?)", {first, last, email});
    }

    frmEmail* openEmail() { return WindowRegistry::instance().open<frmEmail>(); }
    void closeEmail()
    {
        if (frmEmail* window = WindowRegistry::instance().find<frmEmail>())
            window->closeChild();
        settle();
    }

    static QStringList names(const fpSpread& list)
    {
        QStringList out;
        // Rows are 1-based and column 1 holds the shown name; an empty grid gives an empty list.
        for (int row = 1; row <= list.maxRows(); ++row)
            out << list.text(1, row);
        return out;
    }

    QString pref(const QString& key) { return scalar("SELECT var_value FROM prefs WHERE var_name = ?", {key}); }

private:
    QTemporaryDir settings_;
    QTemporaryDir keys_;
    QByteArray previousKeyDir_;
};
