/*
 * Rounds step counts to whole percentages and reports a change only when the rounded value moves.
 */
#include "common/LoadProgress.h"

int LoadProgress::percent(int i, int n)
{
    if (n <= 0)
        return 0;
    const long long scaled = 100LL * i;
    const long long whole = scaled / n;
    const long long twiceRest = 2 * (scaled % n);
    // Half goes to even: percent(1, 8) is 12.5, whole 12 is even and stays 12; percent(3, 8) is
    // 37.5, whole 37 is odd and becomes 38.
    if (twiceRest > n || (twiceRest == n && whole % 2 != 0))
        return int(whole + 1);
    return int(whole);
}

bool LoadProgress::step(int i)
{
    const int p = percent(i, divisor_);
    if (p == shown_)
        return false;
    shown_ = p;
    return true;
}

QString LoadProgress::text() const
{
    return lead_ + QString::number(shown_) + QStringLiteral("% Complete");
}
