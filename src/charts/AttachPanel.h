#pragma once

#include <QFrame>

class fpSpread;
class QLabel;
class QToolButton;
class QPushButton;

// "Assign To Database": stores a chart file's path in a song of the library
// (songs.fileLoco). The chart editor and the transposition window each hold
// one; it lies behind the window's chart grid until it is opened.
class AttachPanel : public QFrame {
    Q_OBJECT
public:
    explicit AttachPanel(QWidget* parent);

    QLabel* Label1;
    QToolButton* cmdCloseAssign;
    QLabel* lblAssign;
    fpSpread* fpAttach;
    QLabel* lblAssignSong;
    QPushButton* cmdSaveAssigned;

    // Fills the song list afresh (every song in title order), shows the path
    // to store and raises the panel in front of the window's grid.
    void open(const QString& path);

    // A click on a song: it becomes the song to store the path in.
    void chooseRow(int row);
    // Stores the path in the chosen song and says "Done!". Without a path
    // (a chart never saved) or without a song chosen in this opening of the
    // panel, says what is missing and writes nothing.
    void store();

    // The path as the panel shows it.
    QString path() const;

private:
    qint64 chosenId_ = 0;
};
