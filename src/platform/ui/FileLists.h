#pragma once

#include <QComboBox>
#include <QListWidget>
#include <QString>

// The three linked lists of a file browser: drives, the folders of a path,
// the files of a folder that match a pattern. Each says what the user chose
// through its Change or Click signal; a window links them.

// This machine's mounted volumes and the root folder, each by its root path.
class DriveListBox : public QComboBox {
    Q_OBJECT
public:
    explicit DriveListBox(QWidget* parent = nullptr);

    // Lists the volumes afresh.
    void refresh();
    // The root path of the chosen entry.
    QString drive() const;
    // Chooses the volume holding the path (the one with the longest root);
    // no Change follows.
    void setDriveOf(const QString& path);
    // Lists one more root, as a volume mounted after the list was made would be.
    void addDrive(const QString& rootPath, const QString& label);

Q_SIGNALS:
    void Change();  // the user chose a drive

private:
    int findRoot(const QString& rootPath) const;
};

// The folders from the root down to the current one, then its subfolders.
// Opening an entry (double-click or Enter) makes it the current folder.
class DirListBox : public QListWidget {
    Q_OBJECT
public:
    explicit DirListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    // False, with nothing changed, when the folder cannot be opened.
    // Change follows whenever the folder becomes another.
    bool setPath(const QString& folder);

Q_SIGNALS:
    void Change();

private:
    void fill();
    QString path_;
};

// The files of one folder whose names match a pattern such as "*.set",
// compared without regard to case, in name order.
class FileListBox : public QListWidget {
    Q_OBJECT
public:
    explicit FileListBox(QWidget* parent = nullptr);

    QString path() const { return path_; }
    void setPath(const QString& folder);
    QString pattern() const { return pattern_; }
    void setPattern(const QString& pattern);
    // The listed names, and those of them selected, in list order.
    QStringList names() const;
    QStringList selectedNames() const;
    // The folder and the name joined.
    QString filePath(const QString& name) const;

Q_SIGNALS:
    void Click();  // the user clicked or chose a file

private:
    void fill();
    QString path_;
    QString pattern_ = QStringLiteral("*.*");
};
