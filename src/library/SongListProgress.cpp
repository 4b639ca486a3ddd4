/*
 * Turns loaded songs into a whole percent and reports only when that percent changes, for the text
 * "Loading....N% Complete".
 */
#include "library/SongListProgress.h"

int SongListProgress::percent(int i, int n)
{
    if (n <= 0)
        return 0;
    const long long scaled = 100LL * i;
    const long long whole = scaled / n;
    const long long twiceRest = 2 * (scaled % n);
    // Ties go to even: 1 of 8 gives 12, 3 of 8 gives 38.
    if (twiceRest > n || (twiceRest == n && whole % 2 != 0))
        return int(whole + 1);
    return int(whole);
}

bool SongListProgress::step(int i)
{
    const int p = percent(i, total_);
    if (p == shown_)
        return false;
    shown_ = p;
    return true;
}

QString SongListProgress::text() const
{
    return QStringLiteral("Loading....") + QString::number(shown_) + QStringLiteral("% Complete");
}
