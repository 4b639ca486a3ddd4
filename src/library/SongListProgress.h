#pragma once

#include "common/LoadProgress.h"

// The song list load: "Loading...." directly followed by the share of the n
// songs listed.
class SongListProgress : public LoadProgress {
public:
    explicit SongListProgress(int total) : LoadProgress(QStringLiteral("Loading...."), total) {}
};
