#pragma once

#include <QString>

// The status-line progress of a long list load: a lead text, the share of the
// work done as a whole percentage rounded half to even, and "% Complete". The
// text changes only when the whole percentage does, so a large load does not
// spend its time redrawing the status line.
class LoadProgress {
public:
    // Step i of the load shows i / divisor x 100.
    LoadProgress(const QString& lead, int divisor) : lead_(lead), divisor_(divisor) {}

    // Step i (from 1) is done; true when the percentage shown moves on.
    bool step(int i);
    QString text() const;

    // i / n x 100, halves to the even number.
    static int percent(int i, int n);

private:
    QString lead_;
    int divisor_;
    int shown_ = -1;
};
