#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A console reporter that, once every benchmark has run, prints each named
// figure beside its bare work (the SQL alone, the file written alone) and its
// target.
class BesideBareWork : public benchmark::ConsoleReporter {
public:
    struct Pair {
        std::string label;      // what the figure is
        std::string work;       // the benchmark's function name
        std::string bare;       // the bare work's function name
        std::string bareLabel;  // what the bare work is
        double targetMs;
    };

    explicit BesideBareWork(std::vector<Pair> pairs) : pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            times_[run.run_name.function_name] = run.GetAdjustedRealTime();
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n");
        for (const Pair& p : pairs_) {
            const auto work = times_.find(p.work);
            const auto bare = times_.find(p.bare);
            if (work == times_.end() || bare == times_.end())
                continue;
            std::printf("%s: %.2f ms (target under %.0f ms); %s: %.2f ms; ratio %.1f\n", p.label.c_str(),
                        work->second, p.targetMs, p.bareLabel.c_str(), bare->second, work->second / bare->second);
        }
    }

protected:
    // The time of the benchmark with that function name, ms; negative when it did not run.
    double time(const std::string& function) const
    {
        const auto it = times_.find(function);
        return it == times_.end() ? -1 : it->second;
    }

private:
    std::vector<Pair> pairs_;
    std::map<std::string, double> times_;
};
