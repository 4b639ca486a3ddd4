/*
 * Storage for the shared click-to-place state; all three start at 0, meaning none.
 */
#include "common/SharedRows.h"

int targetSetRow = 0;
int pickedSongRow = 0;
qint64 pickedSongId = 0;
