/*
 * Checks that Prefs reads and overwrites existing prefs rows, keeping backslashes and quotes in
 * values, and that a missing name makes value and set fail instead of adding a row.
 */
#include "common/Prefs.h"
#include "platform/core/Failure.h"
#include "shell/Module1.h"
#include "support/ProgramFolderFixture.h"

namespace {

using PrefsTest = ProgramFolderFixture;

TEST_F(PrefsTest, ReadsAndUpdatesExistingRows)
{
    EXPECT_EQ(Prefs::value(dbConnection, "NotesOnStartUp"), "true");
    Prefs::set(dbConnection, "DefaultSetList", "C:\\it's here\\a.sdl");
    EXPECT_EQ(Prefs::value(dbConnection, "DefaultSetList"), "C:\\it's here\\a.sdl");
}

TEST_F(PrefsTest, MissingRowFailsAndAddsNothing)
{
    exec("DELETE FROM prefs WHERE var_name = 'ScedToUse'");
    EXPECT_FALSE(Prefs::find(dbConnection, "ScedToUse").has_value());
    EXPECT_THROW(Prefs::value(dbConnection, "ScedToUse"), Failure);
    EXPECT_THROW(Prefs::set(dbConnection, "ScedToUse", "x"), Failure);
    // Seven is the count left after the one delete, so the failed set inserted nothing.
    EXPECT_EQ(count("SELECT COUNT(*) FROM prefs"), 7);
}

}  // namespace
