#pragma once

// Shows the hourglass while a long command runs; the arrow comes back when the
// guard goes, also when the command fails.
class BusyPointer {
public:
    BusyPointer();
    ~BusyPointer();
    BusyPointer(const BusyPointer&) = delete;
    BusyPointer& operator=(const BusyPointer&) = delete;

    static bool active();
};
