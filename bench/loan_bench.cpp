// Times the loan simulation page on its longest table.
//
//   loan_bench     computes the amortisation table of 100 years of monthly
//                  instalments (1,200 rows) on the simulation page and shows it
//
// Prints one "name=value" a line: rows, compute_ms (the slowest of five
// computations alone) and shown_ms (the slowest of five "Calcular" on the
// page, table drawn). Target: shown_ms under 100.

#include "session/AccountSession.h"
#include "model/UserPrompts.h"
#include "tools/LoanSimulator.h"
#include "ui/tools/LoanSimulatorPage.h"
#include "session/Workspace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <cstdio>
#include <functional>

namespace {

qint64 slowestOfFive(const std::function<void()> &run)
{
    qint64 worst = 0;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer t;
        t.start();
        run();
        worst = qMax(worst, t.elapsed());
    }
    return worst;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    LoanSimulator::Parameters p;
    p.amount = QStringLiteral("250000,00");
    p.rate = QStringLiteral("4,5");
    p.duration = QStringLiteral("100");
    p.date = QStringLiteral("31/01/2025");
    p.period = 3;

    size_t rows = 0;
    const qint64 computeMs = slowestOfFive([&] { rows = LoanSimulator::compute(p).rows.size(); });

    HeadlessPrompts prompts;
    AccountSession session(prompts);
    Workspace workspace;
    LoanSimulatorPage page(session, workspace);
    page.resize(1100, 700);
    page.show();
    page.setParameters(p);
    QTableView *grid = page.findChild<QTableView *>(QStringLiteral("GrilleEmprunt"));
    const qint64 shownMs = slowestOfFive([&] {
        page.calculate();
        grid->scrollToBottom();
        page.repaint();
        app.processEvents();
    });
    std::printf("rows=%zu\ncompute_ms=%lld\nshown_ms=%lld\n", rows, (long long)computeMs, (long long)shownMs);
    return rows == 1200 ? 0 : 1;
}
