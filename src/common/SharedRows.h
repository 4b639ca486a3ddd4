#pragma once

#include <QString>

// The set-list window's click-to-place scheme: the set row last clicked and the
// song-list row of the pick waiting to be placed. 0 = none. Reset by the song
// library and the past-sets window, so a pick waiting in the set-list window is
// dropped.
extern int targetSetRow;
extern int pickedSongRow;

// The song of the waiting pick (0 for a row that lists none), kept with it
// because the list may be refilled or sorted before the placing; read only
// while pickedSongRow is 1 or more.
extern qint64 pickedSongId;
