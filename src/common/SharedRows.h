#pragma once

// The set-list window's click-to-place scheme: the set row last clicked and the
// song-list row picked to go there. 0 = none. Reset by the song library and the
// past-sets window, so a pick waiting in the set-list window is dropped.
extern int targetSetRow;
extern int pickedSongRow;
