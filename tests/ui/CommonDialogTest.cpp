#include "platform/ui/CommonDialog.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/HelpViewer.h"
#include "support/ScriptedDialog.h"

#include <QTemporaryDir>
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
    script.choose("/home/x/saved sets/a.set");
    ASSERT_TRUE(cd.ShowSave());
    EXPECT_EQ(cd.FileName, "/home/x/saved sets/a.set");

    // A use that sets nothing sees what the last use left.
    script.choose("/tmp/b.set");
    ASSERT_TRUE(cd.ShowOpen());
    ASSERT_EQ(script.shown().size(), 2u);
    const auto& second = script.shown()[1];
    EXPECT_EQ(second.fileName, "/home/x/saved sets/a.set");
    EXPECT_EQ(second.filter, "Set Files (*.set)|*.set");
    EXPECT_EQ(second.initDir, "/home/x/saved sets");
    EXPECT_EQ(second.flags, int(CommonDialog::cdlOFNOverwritePrompt));
}

TEST(CommonDialog, CancelAlwaysEndsTheCommandWhateverTheCancelFlag)
{
    ScriptedDialog script;
    CommonDialog cd;
    cd.FileName = "keep.set";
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
    EXPECT_EQ(cd.FileNames(), (QStringList{"/tmp/a.txt", "/tmp/b.txt"}));
    EXPECT_EQ(cd.FileName, "/tmp/a.txt");

    script.choose("/tmp/c.txt");
    ASSERT_TRUE(cd.ShowOpen());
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
    EXPECT_EQ(CommonDialog::qtFilters("Set Files (*.set)|*.set|All Files (*.*)|*.*"),
              (QStringList{"Set Files (*.set)", "All Files (*.*)"}));
    EXPECT_EQ(CommonDialog::qtFilters("Text|*.txt;*.rtf"), QStringList{"Text (*.txt *.rtf)"});
    EXPECT_TRUE(CommonDialog::qtFilters("").isEmpty());
}

TEST(HelpViewer, ShowsTheHelpFileAndRefusesAMissingOne)
{
    CommonDialog cd;
    cd.HelpCommand = 9;
    cd.HelpFile = QStringLiteral(QUIREVALE_SOURCE_DIR "/data/config/QUIREVALEHELP.hlp");
    ASSERT_TRUE(cd.ShowHelp());
    ASSERT_NE(HelpViewer::window(), nullptr);
    EXPECT_TRUE(HelpViewer::window()->toPlainText().contains("Set List"));
    HelpViewer::window()->close();

    cd.HelpFile = "/no/such/QUIREVALEHELP.hlp";
    EXPECT_FALSE(cd.ShowHelp());
}

}  // namespace
