#pragma once

#include "library/FileCopy.h"
#include "shell/ChildWindow.h"

#include <array>

class QCheckBox;
class QPushButton;
class PictureBox;

// Copies the database and the data folders to a folder the user picks and
// back, each item on its own, and empties the database.
class frmBackup : public ChildWindow {
    Q_OBJECT
public:
    explicit frmBackup(QWidget* parent = nullptr);

    // 0 "Database", 1 "Saved Sets", 2 "Set Designs", 3 "Schedules".
    std::array<QCheckBox*, 4> ckBU{};
    QPushButton* cmdBack;
    QPushButton* cmdRestore;
    PictureBox* lblReformatDB;

public Q_SLOTS:
    void cmdBack_Click();
    void cmdRestore_Click();
    void lblReformatDB_Click();

private:
    enum class Direction { Backup, Restore };
    void copyTicked(Direction direction);
    // The one item's copy; the line for the success box, or the item's problems.
    QList<FileCopy::Problem> backupItem(int index, const QString& folder, QString* line);
    QList<FileCopy::Problem> restoreItem(int index, const QString& folder, QString* line);
};
