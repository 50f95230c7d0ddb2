// Times the main window on a large account, offscreen:
//
//   QT_QPA_PLATFORM=offscreen build/bench/gui_bench FILE.qzf
//
// Opens the account in the real window (register filled, balances shown),
// sorts it by payee and back by date, filters it on a payee and clears the
// filter, and paints the register page. Prints one "name=value" a line:
// window_open_ms, sort_ms (payee and back to dates, by the headings, each),
// sort_<order>_ms for each order of the register and sort_slowest_ms,
// filter_ms, unfilter_ms, paint_ms, rows.
// The settings and data folders are private temporary ones, and the window
// works on a copy of the file there (it saves when it closes).

#include "register/FilterCriteria.h"
#include "model/Account.h"
#include "register/RegisterModel.h"
#include "ui/mainwindow/MainWindow.h"
#include "model/UserPrompts.h"
#include "ui/register/RegisterPage.h"
#include "session/AccountSession.h"
#include "model/LargePages.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <unistd.h>

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath("config").toLocal8Bit());
    qputenv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    qputenv("XDG_CONFIG_DIRS", home.filePath("etc").toLocal8Bit());
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: gui_bench FILE.qzf\n");
        return 2;
    }
    // The window saves the account when it closes: it works on a copy, so
    // that the file given stays as it was.
    const QString given = QString::fromLocal8Bit(argv[1]);
    const QString file = home.filePath(QStringLiteral("copia.qzf"));
    if (!QFile::copy(given, file)) {
        std::fprintf(stderr, "cannot copy %s\n", argv[1]);
        return 1;
    }

    HeadlessPrompts prompts;
    auto *w = new MainWindow(prompts);
    w->workspace().options.ConfirmExit = false;
    w->resize(1280, 800);
    w->show();
    QApplication::processEvents();

    QElapsedTimer t;
    t.start();
    if (!w->OpenAccount(file)) {
        std::fprintf(stderr, "cannot open %s\n", argv[1]);
        return 1;
    }
    QApplication::processEvents();
    const qint64 openMs = t.elapsed();
    if (qEnvironmentVariableIsSet("GUI_BENCH_OPEN_ONLY")) {
        std::printf("window_open_ms=%lld\n", openMs);
        std::fflush(stdout);
        _exit(0);
    }
    const int rows = w->registerModel()->rowCount();

    t.restart();
    w->registerView()->horizontalHeader()->sectionClicked(RegisterModel::ColPayee);
    QApplication::processEvents();
    w->registerView()->horizontalHeader()->sectionClicked(RegisterModel::ColDate);
    QApplication::processEvents();
    const qint64 sortMs = t.elapsed() / 2;

    // Each order the register offers, as its menu and headings ask for it,
    // from the one before (the last one back to ascending dates).
    struct Order { int key; const char *name; };
    const Order orders[] = {{1, "type"}, {2, "payee"}, {3, "category"}, {4, "subcategory"},
                            {5, "notes"}, {12, "date_desc"}, {11, "date"}};
    qint64 orderMs[std::size(orders)] = {};
    for (size_t i = 0; i < std::size(orders); ++i) {
        t.restart();
        emit w->registerPage()->sortRequested(orders[i].key);
        QApplication::processEvents();
        orderMs[i] = t.elapsed();
    }

    // A payee filter, as the filter window sets it.
    FilterCriteria criteria = w->registerPage()->registerFilter().criteria();
    const Account &open = w->session().account();
    criteria.Payee = open.Operations.count() ? open.Operations.at(0)->Payee : QString();
    t.restart();
    w->registerPage()->registerFilter().setCriteria(criteria);
    w->registerPage()->refreshRegister(false);
    QApplication::processEvents();
    const qint64 filterMs = t.elapsed();
    const int filteredRows = w->registerModel()->rowCount();
    t.restart();
    w->registerPage()->registerFilter().setCriteria(FilterCriteria());
    w->registerPage()->refreshRegister(false);
    QApplication::processEvents();
    const qint64 unfilterMs = t.elapsed();

    t.restart();
    for (int i = 0; i < 10; ++i)
        w->grab();
    const qint64 paintMs = t.elapsed() / 10;

    std::printf("rows=%d\n", rows);
    std::printf("window_open_ms=%lld\n", openMs);
    std::printf("sort_ms=%lld\n", sortMs);
    qint64 slowest = 0;
    for (size_t i = 0; i < std::size(orders); ++i) {
        std::printf("sort_%s_ms=%lld\n", orders[i].name, orderMs[i]);
        slowest = std::max(slowest, orderMs[i]);
    }
    std::printf("sort_slowest_ms=%lld\n", slowest);
    std::printf("filter_ms=%lld\n", filterMs);
    std::printf("filtered_rows=%d\n", filteredRows);
    std::printf("unfilter_ms=%lld\n", unfilterMs);
    std::printf("paint_ms=%lld\n", paintMs);
    w->close();
    delete w;
    return 0;
}
