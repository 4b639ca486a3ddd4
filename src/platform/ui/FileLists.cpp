/*
 * Three list controls for picking a drive, a folder and files. DriveListBox holds one entry per
 * root: the filesystem root, then each valid mounted volume. DirListBox shows the folders from the
 * root down to its current folder, then the folders inside it, one indent step deeper. FileListBox
 * lists the files of a folder that match a pattern. The three share no state: a caller passes a
 * path from one to the next through setDriveOf or setPath.
 */
#include "platform/ui/FileLists.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

namespace {
// addItem stores its data under Qt::UserRole, so roots are read back with that role.
constexpr int kRootRole = Qt::UserRole;
constexpr int kPathRole = Qt::UserRole;
}  // namespace

// ---- Drives

DriveListBox::DriveListBox(QWidget* parent) : QComboBox(parent)
{
    // Filled once here; refresh rebuilds the list from the volumes mounted at that moment.
    refresh();
    connect(this, &QComboBox::activated, this, &DriveListBox::Change);
}

void DriveListBox::refresh()
{
    clear();
    addDrive(QDir::rootPath(), QString());
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid())
            addDrive(volume.rootPath(), volume.displayName());
}

void DriveListBox::addDrive(const QString& rootPath, const QString& label)
{
    // When a volume reports the same root as one already listed, the first entry stays, so the
    // filesystem root keeps its place without a label.
    if (findRoot(rootPath) >= 0)
        return;
    const QString shown = QDir::toNativeSeparators(rootPath);
    // The label shows in brackets after the native path only when it differs from the path.
    addItem(label.isEmpty() || label == rootPath ? shown : shown + QStringLiteral("  [") + label + ']', rootPath);
}

int DriveListBox::findRoot(const QString& rootPath) const
{
    for (int i = 0; i < count(); ++i)
        if (itemData(i, kRootRole).toString() == rootPath)
            return i;
    return -1;
}

QString DriveListBox::drive() const
{
    return currentData(kRootRole).toString();
}

void DriveListBox::setDriveOf(const QString& path)
{
    const QString folder = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // The longest root that holds the folder wins: for /mnt/usb/a both / and /mnt/usb hold it, and
    // /mnt/usb is chosen. Comparing with a trailing slash keeps /mnt/us from holding /mnt/usb.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < count(); ++i) {
        const QString root = QDir::cleanPath(itemData(i, kRootRole).toString());
        const bool holds = folder == root || folder.startsWith(root.endsWith('/') ? root : root + '/');
        if (holds && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    // When no root holds the path, the selection stays as it was.
    if (best >= 0)
        setCurrentIndex(best);
}

// ---- Folders

DirListBox::DirListBox(QWidget* parent) : QListWidget(parent)
{
    // Starts on the process's working folder.
    path_ = QDir::currentPath();
    fill();
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(kPathRole).toString()); });
}

bool DirListBox::setPath(const QString& folder)
{
    const QFileInfo info(folder);
    // A folder that cannot be listed or entered is refused, and the current path stays.
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    const QString clean = QDir::cleanPath(info.absoluteFilePath());
    // The list is filled again even for the same path, but Change is emitted only for a real move.
    const bool changed = clean != path_;
    path_ = clean;
    fill();
    if (changed)
        Q_EMIT Change();
    return true;
}

void DirListBox::fill()
{
    clear();
    // The way down from the root, each step indented one more.
    QStringList chain;
    // Climbs with cdUp to the root, prepending each step, so for /usr/share the chain is /, /usr,
    // /usr/share.
    for (QDir dir(path_);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    int depth = 0;
    for (const QString& folder : chain) {
        const QString name = QDir(folder).isRoot() ? QDir::toNativeSeparators(folder) : QFileInfo(folder).fileName();
        // The root gets no indent; each folder below it gets two more spaces.
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + name, this);
        item->setData(kPathRole, folder);
        ++depth;
    }
    // The current folder, last of the chain, is selected; its subfolders follow one level deeper.
    setCurrentRow(count() - 1);
    const QDir current(path_);
    for (const QString& sub : current.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto* item = new QListWidgetItem(QString(depth * 2, ' ') + sub, this);
        // The full path is kept as item data, so activation never depends on the indented text.
        item->setData(kPathRole, current.filePath(sub));
    }
}

// ---- Files

FileListBox::FileListBox(QWidget* parent) : QListWidget(parent)
{
    // A click and an activation, by double click or Enter, both emit Click.
    connect(this, &QListWidget::itemClicked, this, &FileListBox::Click);
    connect(this, &QListWidget::itemActivated, this, &FileListBox::Click);
}

void FileListBox::setPath(const QString& folder)
{
    path_ = folder;
    fill();
}

void FileListBox::setPattern(const QString& pattern)
{
    pattern_ = pattern;
    fill();
}

void FileListBox::fill()
{
    clear();
    // With no folder set nothing is listed, rather than the working folder that an empty QDir path
    // would give.
    if (path_.isEmpty())
        return;
    // Without QDir::CaseSensitive the pattern matches in any case: "*.set" lists "OLD.SET".
    const QDir dir(path_, pattern_, QDir::Name | QDir::IgnoreCase, QDir::Files);
    // Files only, sorted by name in any case; an empty pattern matches every file.
    addItems(dir.entryList());
}

QStringList FileListBox::names() const
{
    QStringList out;
    // Items hold bare file names; filePath joins one with the folder.
    for (int i = 0; i < count(); ++i)
        out << item(i)->text();
    return out;
}

QStringList FileListBox::selectedNames() const
{
    QStringList out;
    for (int i = 0; i < count(); ++i)
        if (item(i)->isSelected())
            out << item(i)->text();
    return out;
}

QString FileListBox::filePath(const QString& name) const
{
    // The name is joined to the folder as given, whether or not it is listed.
    return QDir(path_).filePath(name);
}
