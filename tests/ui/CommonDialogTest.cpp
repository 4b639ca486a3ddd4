/*
 * Tests CommonDialog as its callers see it. The areas covered are settings kept from one use to
 * the next, cancelling and multi-selection. Also covered are turning pipe-separated filters into
 * Qt name filters, adding an extension on save, the overwrite question and the help viewer. Most
 * tests swap the file dialog for ScriptedDialog, which records each dialog's settings in shown()
 * and answers with the queued choice or cancel in order; ScriptedMsgBox does the same for message
 * boxes. Two tests drive the real QFileDialog instead, handing each dialog opened to the next
 * callback in the list.
 */
#include "platform/ui/CommonDialog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/HelpViewer.h"
#include "support/ScriptedDialog.h"
#include "support/ScriptedMsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

TEST(CommonDialog, PropertiesCarryOverToTheNextUse)
{
    ScriptedDialog script;
    CommonDialog cd;
    cd.FileName = "Set For 03_01_26";
    cd.Filter = "Set Files (*.set)|*.set";
    cd.InitDir = "/home/x/saved sets";
    cd.Flags = CommonDialog::cdlOFNOverwritePrompt;
    // Queues the path the next dialog returns; ShowSave then writes it into FileName and returns
    // true.
    script.choose("/home/x/saved sets/a.set");
    ASSERT_TRUE(cd.ShowSave());
    EXPECT_EQ(cd.FileName, "/home/x/saved sets/a.set");

    // A use that sets nothing sees what the last use left.
    script.choose("/tmp/b.set");
    ASSERT_TRUE(cd.ShowOpen());
    // shown() records dialogs in the order they opened, so [1] is the ShowOpen call.
    ASSERT_EQ(script.shown().size(), 2u);
    const auto& second = script.shown()[1];
    EXPECT_EQ(second.fileName, "/home/x/saved sets/a.set");
    EXPECT_EQ(second.filter, "Set Files (*.set)|*.set");
    EXPECT_EQ(second.initDir, "/home/x/saved sets");
    // The overwrite flag set for the save is carried into the open as well.
    EXPECT_EQ(second.flags, int(CommonDialog::cdlOFNOverwritePrompt));
}

TEST(CommonDialog, CancelAlwaysEndsTheCommandWhateverTheCancelFlag)
{
    ScriptedDialog script;
    CommonDialog cd;
    cd.FileName = "keep.set";
    // A cancel returns false with CancelError set or not, and FileName keeps its value in both
    // cases.
    for (bool cancelError : {true, false}) {
        cd.CancelError = cancelError;
        script.cancel();
        EXPECT_FALSE(cd.ShowOpen());
        EXPECT_EQ(cd.FileName, "keep.set") << "a cancel changes nothing";
    }
}

TEST(CommonDialog, MultipleSelectionDoesNotCarryIntoTheNextUse)
{
    ScriptedDialog script;
    CommonDialog cd;
    cd.Flags = CommonDialog::cdlOFNAllowMultiselect | CommonDialog::cdlOFNExplorer;
    script.chooseMany({"/tmp/a.txt", "/tmp/b.txt"});
    ASSERT_TRUE(cd.ShowOpen());
    // FileNames lists every chosen path, and FileName holds the first of them.
    EXPECT_EQ(cd.FileNames(), (QStringList{"/tmp/a.txt", "/tmp/b.txt"}));
    EXPECT_EQ(cd.FileName, "/tmp/a.txt");

    script.choose("/tmp/c.txt");
    ASSERT_TRUE(cd.ShowOpen());
    // Nothing cleared the flag, yet the second dialog opens without multi-select and FileNames
    // holds only its one path.
    EXPECT_FALSE(script.shown()[1].flags & CommonDialog::cdlOFNAllowMultiselect);
    EXPECT_EQ(cd.FileNames(), QStringList{"/tmp/c.txt"});
}

TEST(CommonDialog, ProgramFolderUseAsksBeforeReplacingWhateverTheLastUseLeft)
{
    ScriptedDialog script;
    CommonDialog cd;
    cd.Flags = 0;
    cd.CancelError = false;
    cd.InitDir = "/elsewhere";
    cd.FileName = "Set For 03_01_26.set";
    script.choose("/tmp/a.set");
    // ShowIn sets its own overwrite prompt, CancelError and an InitDir from ProgramFolder::file.
    // These replace the Flags 0, CancelError false and "/elsewhere" set above, but the caller's
    // FileName is kept.
    ASSERT_TRUE(cd.ShowIn(CommonDialog::Mode::Save, "saved sets", "SET Files|*.set"));
    const auto& shown = script.shown().back();
    EXPECT_EQ(shown.mode, CommonDialog::Mode::Save);
    EXPECT_TRUE(shown.flags & CommonDialog::cdlOFNOverwritePrompt);
    EXPECT_TRUE(shown.cancelError);
    EXPECT_EQ(shown.initDir, ProgramFolder::file("saved sets"));
    EXPECT_EQ(shown.filter, "SET Files|*.set");
    EXPECT_EQ(shown.fileName, "Set For 03_01_26.set") << "the proposed name is the caller's";
}

TEST(CommonDialog, FilterBecomesQtFilters)
{
    // Each description|pattern pair becomes one Qt filter, and "*.*" becomes "*". A description
    // with a parenthesized part keeps its text but gets the patterns inside the parentheses,
    // space-separated. Other descriptions get " (patterns)" appended, so "Text|*.txt;*.rtf" gives
    // "Text (*.txt *.rtf)".
    EXPECT_EQ(CommonDialog::qtFilters("Set Files (*.set)|*.set|All Files (*.*)|*.*"),
              (QStringList{"Set Files (*.set)", "All Files (*)"}));
    EXPECT_EQ(CommonDialog::qtFilters("Text|*.txt;*.rtf"), QStringList{"Text (*.txt *.rtf)"});
    // The patterns Qt reads come from the pattern part, whatever the description holds.
    EXPECT_EQ(CommonDialog::qtFilters("Text Files(*.txt, *.rtf)|*.txt;*.rtf"),
              QStringList{"Text Files(*.txt *.rtf)"});
    EXPECT_EQ(CommonDialog::qtFilters("HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml"),
              QStringList{"HTML Files (*.htm *.html *.shtml)"});
    // An empty filter string gives no filters at all.
    EXPECT_TRUE(CommonDialog::qtFilters("").isEmpty());
}

// Creates or truncates the file, so the path exists before a save asks whether to replace it.
void writeFile(const QString& path, const QByteArray& bytes = "old")
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A save whose filter names one extension writes the name with it, unless the
// name already ends in it; every other use takes the name as chosen.
TEST(CommonDialog, ASaveAddsTheOneExtensionItsFilterNames)
{
    struct Case {
        const char* filter;
        CommonDialog::Mode mode;
        const char* chosen;
        const char* written;
    };
    // Extensions match without regard to case, so ".QVS" satisfies "*.qvs". A dot elsewhere in the
    // name does not count as an extension, and an unrelated extension is kept with the filter's
    // added after it, so "notes.txt" becomes "notes.txt.scd". Filters with several patterns or
    // "*.*", an empty filter and any open leave the name alone.
    const Case cases[] = {
        {"SET Files|*.set", CommonDialog::Mode::Save, "Set For 03_08_26", "Set For 03_08_26.set"},
        {"SET Files|*.set", CommonDialog::Mode::Save, "Set For 03.08.26", "Set For 03.08.26.set"},
        {"SET Files|*.set", CommonDialog::Mode::Save, "Set For 03_08_26.set", "Set For 03_08_26.set"},
        {"QVS Files|*.qvs", CommonDialog::Mode::Save, "Amazing Grace.QVS", "Amazing Grace.QVS"},
        {"QVS Files|*.qvs", CommonDialog::Mode::Save, "Amazing Grace", "Amazing Grace.qvs"},
        {"SCD Files|*.scd", CommonDialog::Mode::Save, "notes.txt", "notes.txt.scd"},
        // A name that ends in another extension of the same kind keeps it.
        {"HTML Files|*.htm", CommonDialog::Mode::Save, "Sunday.html", "Sunday.html"},
        {"HTML Files|*.html", CommonDialog::Mode::Save, "Schedule.HTM", "Schedule.HTM"},
        {"HTML Files|*.htm", CommonDialog::Mode::Save, "Sunday.rtf", "Sunday.rtf.htm"},
        {"Text Files(*.txt, *.rtf)|*.txt;*.rtf", CommonDialog::Mode::Save, "song", "song"},
        {"All Files (*.*)|*.*|Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif", CommonDialog::Mode::Save, "a", "a"},
        {"", CommonDialog::Mode::Save, "a", "a"},
        {"SET Files|*.set", CommonDialog::Mode::Open, "Sunday", "Sunday"},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        ScriptedDialog script;
        CommonDialog cd;
        cd.Filter = c.filter;
        script.choose(folder.filePath(c.chosen));
        ASSERT_TRUE(c.mode == CommonDialog::Mode::Save ? cd.ShowSave() : cd.ShowOpen());
        // Compared as std::string so gtest prints both names readably on failure.
        EXPECT_EQ(cd.FileName.toStdString(), folder.filePath(c.written).toStdString()) << c.filter;
    }
}

TEST(CommonDialog, TheQuestionBeforeReplacingIsAboutTheFileWritten)
{
    QTemporaryDir folder;
    const QString typed = folder.filePath("Set For 03_08_26");
    const QString written = typed + ".set";
    // Only the name with the extension exists; the question must name that file, not the name
    // typed.
    writeFile(written);
    ScriptedDialog script;
    ScriptedMsgBox msgBox;
    CommonDialog cd;
    cd.Filter = "SET Files|*.set";
    cd.Flags = CommonDialog::cdlOFNOverwritePrompt;

    script.choose(typed);
    msgBox.expect(written + " already exists.", vbYes);
    ASSERT_TRUE(cd.ShowSave());
    EXPECT_EQ(cd.FileName, written);
    ASSERT_EQ(msgBox.shown().size(), 1u);
    // The question offers Yes and No.
    EXPECT_EQ(msgBox.shown()[0].buttons(), vbYesNo);

    // No goes back to the dialog, which offers the chosen name again; a cancel
    // there ends the command with nothing chosen.
    cd.FileName = "keep";
    script.choose(typed);
    msgBox.expect(written + " already exists.", vbNo);
    script.cancel();
    EXPECT_FALSE(cd.ShowSave());
    EXPECT_EQ(cd.FileName, "keep");
    // [0] is the first save, [1] the dialog answered No, and [2] the one reopened after it.
    ASSERT_EQ(script.shown().size(), 3u);
    EXPECT_EQ(script.shown()[2].fileName, typed);
    // The reopened dialog starts in the chosen file's folder; InitDir was never set.
    EXPECT_EQ(QDir::cleanPath(script.shown()[2].initDir), QDir::cleanPath(folder.path()));

    // Without the flag, or for a file that does not exist yet, nothing is asked.
    cd.Flags = 0;
    script.choose(typed);
    // Without the flag, an existing file is replaced without a question.
    ASSERT_TRUE(cd.ShowSave());
    cd.Flags = CommonDialog::cdlOFNOverwritePrompt;
    script.choose(folder.filePath("Set For 03_15_26"));
    ASSERT_TRUE(cd.ShowSave());
    // No question for a new file, and the extension is still added.
    EXPECT_EQ(cd.FileName, folder.filePath("Set For 03_15_26.set"));
}

// Qt's own dialog, typed into as a user would: the question is about the file
// with its extension, and goes through the program's message box.
TEST(CommonDialog, TheRealSaveDialogAsksAboutTheFileWithItsExtension)
{
    QTemporaryDir folder;
    const QString written = folder.filePath("Set For 03_08_26.set");
    writeFile(written);
    ScriptedMsgBox msgBox;
    CommonDialog cd;
    cd.Filter = "SET Files|*.set";
    cd.Flags = CommonDialog::cdlOFNOverwritePrompt;
    cd.InitDir = folder.path();
    auto typeAndAccept = [](QFileDialog* dialog) { EXPECT_EQ(enterFileName(dialog, "Set For 03_08_26"), "Set For 03_08_26"); };
    // After No the dialog is back in the same folder with the name as typed.
    auto acceptAgain = [&](QFileDialog* dialog) {
        EXPECT_EQ(QDir::cleanPath(dialog->directory().absolutePath()), QDir::cleanPath(folder.path()));
        EXPECT_EQ(enterFileName(dialog).toStdString(), "Set For 03_08_26");
    };
    // Answers are used in order: No for the first dialog, Yes for the reopened one.
    msgBox.expect("Set For 03_08_26.set already exists.", vbNo);
    msgBox.expect("Set For 03_08_26.set already exists.", vbYes);
    bool saved = false;
    realFileDialogs([&] { saved = cd.ShowSave(); }, {typeAndAccept, acceptAgain});
    EXPECT_TRUE(saved);
    // cleanPath removes differences in separators or redundant parts between the real dialog's
    // path and filePath's.
    EXPECT_EQ(QDir::cleanPath(cd.FileName), QDir::cleanPath(written));
}

// Every filter lists the files its pattern part names, read by Qt's own dialog.
TEST(CommonDialog, EveryRealNameFilterListsTheFilesItsPatternsName)
{
    QTemporaryDir folder;
    // "README" has no extension: "*.*" names every file, as the program's users know it.
    const QStringList names = {"README", "a.txt", "b.rtf", "c.htm", "d.html", "e.shtml", "f.bmp", "g.jpg", "h.gif", "i.set"};
    for (const QString& name : names)
        writeFile(folder.filePath(name));
    const QString attachments = "All Files (*.*)|*.*|HTML Files (*.htm;*.html;*.shtml)|*.htm;*.html;*.shtml|"
                                "Images (*.bmp;*.jpg;*.gif)|*.bmp;*.jpg;*.gif";
    struct Case {
        QString filter;
        int index;
        QStringList listed;
    };
    // index is 1-based: for attachments, 1 is All Files, which lists even README, 2 is HTML and 3
    // is Images.
    const Case cases[] = {
        {"Text Files(*.txt, *.rtf)|*.txt;*.rtf", 1, {"a.txt", "b.rtf"}},
        {attachments, 1, names},
        {attachments, 2, {"c.htm", "d.html", "e.shtml"}},
        {attachments, 3, {"f.bmp", "g.jpg", "h.gif"}},
        {"SET Files|*.set", 1, {"i.set"}},
    };
    for (const Case& c : cases) {
        CommonDialog cd;
        cd.Filter = c.filter;
        cd.FilterIndex = c.index;
        cd.InitDir = folder.path();
        QStringList listed;
        auto readList = [&](QFileDialog* dialog) { listed = listedFiles(dialog, c.listed); };
        // Only the listing is checked; whether the open succeeds is not.
        realFileDialogs([&] { cd.ShowOpen(); }, {readList});
        EXPECT_EQ(listed.join(' ').toStdString(), c.listed.join(' ').toStdString())
            << c.filter.toStdString() << ", filter " << c.index;
    }
}

TEST(HelpViewer, ShowsTheHelpFileAndRefusesAMissingOne)
{
    CommonDialog cd;
    cd.HelpCommand = 9;
    cd.HelpFile = QStringLiteral(QUIREVALE_SOURCE_DIR "/data/config/QUIREVALEHELP.hlp");
    ASSERT_TRUE(cd.ShowHelp());
    ASSERT_NE(HelpViewer::window(), nullptr);
    // The help opens in the shared HelpViewer window, which is closed so it is not left open after
    // the test.
    EXPECT_TRUE(HelpViewer::window()->toPlainText().contains("Set List"));
    HelpViewer::window()->close();

    cd.HelpFile = "/no/such/QUIREVALEHELP.hlp";
    // A help file that does not exist makes ShowHelp return false.
    EXPECT_FALSE(cd.ShowHelp());
}

}  // namespace
