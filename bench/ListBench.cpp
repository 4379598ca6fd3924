// The configuration list at scale, side by side: entering the list of a folder of 10,000 and of
// 100,000 files (one pass over the folder, the first identifiers read, the rows shown) against a
// QTreeWidget filled with the same rows in one batch; and the cost of the background reading: the
// CPU the identifier ticks take while a list of 100,000 is read, against the 50 ms between them.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <filesystem>
#include <fstream>
#include <string>

#include "PairedRatio.h"
#include "ui/FileListView.h"

namespace {

std::string MakeFolder(int files) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tkx40-list-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) return ".";
    for (int i = 0; i < files; ++i) {
        std::ofstream(pattern + "/f" + std::to_string(i) + ".ini", std::ios::binary)
            << "gi-" << 100000 + i << "$\r\n";
    }
    return pattern;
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
    ListWindow() {
        list->setColumnCount(3);
        timer->setInterval(50);
    }
};

double CpuSeconds() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void EnterList(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const std::string folder = MakeFolder(files);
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
    std::filesystem::remove_all(folder);
}

// CPU per tick while a long list's identifiers are read, as a share of the 50 ms between ticks.
void IdentifierTick(benchmark::State& state) {
    const std::string folder = MakeFolder(static_cast<int>(state.range(0)));
    ListWindow list;
    list.view.Enter(folder);
    for (auto _ : state) {
        constexpr int kTicks = 40;
        const double before = CpuSeconds();
        int ticks = 0;
        QObject::connect(list.timer, &QTimer::timeout, [&] {
            if (++ticks == kTicks) QCoreApplication::quit();
        });
        QCoreApplication::exec();
        state.counters["cpu_share_percent"] = (CpuSeconds() - before) / (kTicks * 0.050) * 100;
    }
    std::filesystem::remove_all(folder);
}

BENCHMARK(EnterList)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(IdentifierTick)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
