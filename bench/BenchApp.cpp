#include "BenchApp.h"

#include "AllWindows.h"
#include "shell/WindowRegistry.h"
#include "shell/frmMDI.h"

#include <cstdio>

namespace {

// The library in use, every window registered and the main window shown; null,
// after saying why on stderr, when the library could not be made or opened.
std::unique_ptr<frmMDI> openMainWindow(LargeLibrary& library)
{
    if (!library.error().isEmpty() || !library.use()) {
        std::fprintf(stderr, "large library: %s\n", qPrintable(library.error()));
        return nullptr;
    }
    registerAllWindows();
    auto mdi = std::make_unique<frmMDI>();
    mdi->resize(1400, 900);
    mdi->show();
    return mdi;
}

}  // namespace

OffscreenPlatform::OffscreenPlatform()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

BenchApp::BenchApp(int& argc, char** argv) : app_(argc, argv)
{
    benchmark::Initialize(&argc, argv);
}

int BenchApp::run(benchmark::BenchmarkReporter* reporter)
{
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    return 0;
}

BenchMainWindow::BenchMainWindow(int& argc, char** argv, const LargeLibrarySize& size)
    : BenchApp(argc, argv), library_(size), mdi_(openMainWindow(library_))
{
}

BenchMainWindow::~BenchMainWindow()
{
    // The windows go while the application and the database still stand.
    if (mdi_)
        WindowRegistry::instance().unloadAll();
    mdi_.reset();
}
