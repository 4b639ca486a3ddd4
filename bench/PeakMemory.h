#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

// Peak resident memory of a benchmark's work above what was resident before
// it, in MB (Linux). The kernel keeps its high-water mark after the memory is
// freed again, so it is reset here; memory the allocator kept from earlier
// work is given back first, so that it does not hide part of the peak.
class PeakMemory {
public:
    PeakMemory()
    {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        base_ = statusMB("VmRSS");
    }
    double aboveBase() const { return statusMB("VmHWM") - base_; }
    // The whole process's peak since the last reset.
    static double ofProcess() { return statusMB("VmHWM"); }

private:
    static double statusMB(const char* field)
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        const std::string key = std::string(field) + ":";
        while (std::getline(status, line))
            if (line.rfind(key, 0) == 0)
                return std::stod(line.substr(key.size())) / 1024;
        return 0;
    }
    double base_ = 0;
};
