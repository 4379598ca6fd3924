// The configuration list at scale, as a person meets it: folders of configurations as the program
// writes them. Entering the list of 10,000 and of 100,000 files (one pass over the folder, the
// first identifiers read, the rows shown) against a QTreeWidget filled with the same rows in one
// batch; and the cost of the background reading in the main window's own list, shown on the
// screen (an X server under bench/run): the CPU the process takes while the identifiers of 1,000,
// 10,000 and 100,000 files are read, as a share of one core.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QWindow>
#include <filesystem>
#include <string>

#include "ConfigurationFolders.h"
#include "PairedRatio.h"
#include "ui/FileListView.h"
#include "ui/MainWindow.h"

namespace {

using tkx::bench::ConfigurationFolder;

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs an event loop for `ms` milliseconds (the application's quit would close the window).
void RunEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The main window on the screen, once the window system has shown it.
void ShowWindow(tkx::ui::MainWindow& window) {
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!(window.windowHandle() && window.windowHandle()->isExposed()) &&
           waited.elapsed() < 5000) {
        RunEvents(10);
    }
    RunEvents(200);  // its first frames drawn
}

// The list view with controls of its own, as the main window has them.
struct ListWindow {
    QWidget window;
    QTreeWidget* list = new QTreeWidget(&window);
    QLabel* counter = new QLabel(&window);
    QTimer* timer = new QTimer(&window);
    tkx::ui::FileListView view{
        {list, counter, new QPushButton(&window), new QPushButton(&window),
         new QPushButton(&window), timer},
        {[](bool) {}, [](const tkx::edit::ListEntry&, const std::string&) { return true; }, [] {}}};
    ListWindow() { list->setColumnCount(3); }
};

void EnterList(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string folder = ConfigurationFolder(files);
    tkx::bench::ReportPairedRatio(
        state,
        [&] {
            ListWindow list;
            list.view.Enter(folder);
            list.timer->stop();
        },
        [&] {
            QWidget window;
            auto* tree = new QTreeWidget(&window);
            tree->setColumnCount(3);
            QList<QTreeWidgetItem*> rows;
            for (int i = 0; i < files; ++i) {
                rows.push_back(new QTreeWidgetItem(
                    {QStringLiteral(" "), QStringLiteral("0000-0001-0000"),
                     QStringLiteral("f") + QString::number(i) + QStringLiteral(".ini")}));
            }
            tree->addTopLevelItems(rows);
        },
        11);
}

// The share of one core the process takes over 5 s of background reading in the visible list.
void IdentifierReading(benchmark::State& state) {
    const std::string folder = ConfigurationFolder(static_cast<int>(state.range(0)));
    tkx::ui::MainWindow window;
    ShowWindow(window);
    window.FileList().Enter(folder);
    RunEvents(500);  // the list drawn
    for (auto _ : state) {
        constexpr int kMeasuredMs = 5000;
        const double before = CpuSeconds();
        RunEvents(kMeasuredMs);
        state.counters["cpu_share_percent"] = (CpuSeconds() - before) / (kMeasuredMs / 1e3) * 100;
    }
}

BENCHMARK(EnterList)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdentifierReading)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Under bench/run an X server shows the window; without a display, an offscreen one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", qEnvironmentVariableIsEmpty("DISPLAY") ? "offscreen" : "xcb");
    }
    // No settings of the user's: the window's own defaults.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(tkx::bench::ScratchFolder()));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(tkx::bench::ScratchFolder());
    return 0;
}
