#pragma once

#include "LargeLibrary.h"

#include "shell/FailureHandler.h"

#include <benchmark/benchmark.h>

#include <memory>

class frmMDI;

// Sets the offscreen platform unless QT_QPA_PLATFORM names another; the
// application object must come after it.
struct OffscreenPlatform {
    OffscreenPlatform();
};

// What every benchmark program's main() starts with: the platform, the
// program's application object and Google Benchmark's flags.
class BenchApp {
public:
    BenchApp(int& argc, char** argv);
    virtual ~BenchApp() = default;
    BenchApp(const BenchApp&) = delete;
    BenchApp& operator=(const BenchApp&) = delete;

    // Runs the benchmarks the flags select, printed by `reporter` (the
    // console when null); 0 for main() to return.
    int run(benchmark::BenchmarkReporter* reporter = nullptr);

private:
    OffscreenPlatform platform_;
    QuirevaleApplication app_;
};

// A BenchApp on the large library with every window registered and the main
// window shown. Check ok() before using it: when the library cannot be made
// or opened it is false, and why has been said on stderr. Every window closes
// with it.
class BenchMainWindow : public BenchApp {
public:
    BenchMainWindow(int& argc, char** argv, const LargeLibrarySize& size = {});
    ~BenchMainWindow() override;

    bool ok() const { return mdi_ != nullptr; }
    frmMDI& mainWindow() { return *mdi_; }
    LargeLibrary& library() { return library_; }

private:
    LargeLibrary library_;
    std::unique_ptr<frmMDI> mdi_;
};
