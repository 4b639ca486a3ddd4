#pragma once

#include <QString>

// The status-line progress of the song list load: "Loading...." followed
// by the share of songs listed, rounded half to even, and "% Complete". The
// text changes only when the whole percentage does, so a large library does
// not spend its load redrawing the status line.
class SongListProgress {
public:
    explicit SongListProgress(int total) : total_(total) {}

    // Song i (from 1) is listed; true when the percentage shown moves on.
    bool step(int i);
    QString text() const;

    // i / n x 100, halves to the even number.
    static int percent(int i, int n);

private:
    int total_;
    int shown_ = -1;
};
