// Times the opening of the welcome page over a folder of accounts.
//
//   welcome_bench FOLDER [ACCOUNTS [OPERATIONS]]
//
// When FOLDER holds no account, ACCOUNTS accounts (200) of OPERATIONS
// operations (1000) are made there first, in ten groups, most of them showing
// their balance, some scrambled or protected by a password. Then the page's
// data is gathered (the account files read, the rows, bars and due notes
// built) and the window built and shown, as the "Pantalla de bienvenida"
// command does. Prints "name=value" lines: accounts, rows, bars, files_mb,
// welcome_gather_ms (reading and building the data), welcome_open_ms (from
// the command to the window on the screen, painted). Runs offscreen unless
// QT_QPA_PLATFORM says otherwise.

#include "BenchNumbers.h"
#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "model/Dates.h"
#include "model/Utils.h"
#include "accounts/WelcomeData.h"
#include "ui/accounts/WelcomeWindow.h"
#include "model/LargePages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTest>
#include <cstdio>

namespace {

bool generate(const QDir &dir, int accounts, int operations)
{
    QRandomGenerator rng(7);
    const QStringList payees = {"Mercadona", "Iberdrola", "Telefónica", "Farmacia López", "Renfe", "Nómina Empresa"};
    for (int i = 0; i < accounts; ++i) {
        Account data;
        data.User.Group = QStringLiteral("Grupo %1").arg(i % 10 + 1, 2, 10, QLatin1Char('0'));
        data.User.BalanceAllowed = i % 7 != 3;       // a few hide their balance
        data.User.Crypt = i % 5 == 0;
        if (i % 11 == 0)
            data.User.Password = QStringLiteral("clave");
        const QDate start(2020, 1, 1);
        for (int k = 0; k < operations; ++k) {
            auto op = std::make_unique<Operation>();
            op->Date = Dates::format(start.addDays(k * 1500 / qMax(operations, 1)));
            op->DateValue = op->Date.text();
            op->Payee = payees[int(rng.bounded(payees.size()))];
            op->Category = QStringLiteral("Varios");
            const Money amount = Money::fromCents(qint64(rng.bounded(100, 90000)));
            if (k % 2 == (i % 3 == 0 ? 0 : 1))
                op->Credit = amount.toFixed();
            else
                op->Debit = amount.toFixed();
            data.appendOperation(std::move(op));
        }
        const QString file = dir.filePath(QStringLiteral("Cuenta %1.qzf").arg(i + 1, 3, 10, QLatin1Char('0')));
        QString error;
        if (!writeFileAtomically(file, buildAccountDocument(data), &error)) {
            std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file), qPrintable(error));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    useLargeMemoryPages(argv); // as the program does
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: welcome_bench FOLDER [ACCOUNTS [OPERATIONS]]\n");
        return 2;
    }
    QDir dir(args[1]);
    dir.mkpath(QStringLiteral("."));
    if (dir.entryList({QStringLiteral("*.qzf")}, QDir::Files).isEmpty()) {
        const int accounts = args.size() >= 3 ? args[2].toInt() : 200;
        const int operations = args.size() >= 4 ? args[3].toInt() : 1000;
        if (!generate(dir, accounts, operations))
            return 1;
    }
    qint64 bytes = 0;
    for (const QFileInfo &fi : dir.entryInfoList({QStringLiteral("*.qzf")}, QDir::Files))
        bytes += fi.size();

    // Some notes, a few of them falling due.
    NoteList notes;
    const QDate today = Dates::today();
    for (int i = 0; i < 40; ++i)
        notes.append(new Note{QStringLiteral("Nota %1").arg(i + 1), Dates::format(today.addDays(i * 3 - 20)), QString(),
                              QString()});

    QElapsedTimer total;
    total.start();
    const WelcomeData data = Welcome::gather(dir.absolutePath(), true, true, notes, today, 31);
    const qint64 gatherMs = total.elapsed();
    WelcomeWindow window(data, dir.absolutePath(), WelcomeWindow::Look());
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 1;
    }
    window.repaint();
    QApplication::processEvents();
    const qint64 openMs = total.elapsed();

    std::printf("accounts=%d\nrows=%d\nbars=%d\ndamaged=%d\nfiles_mb=%s\nwelcome_gather_ms=%lld\nwelcome_open_ms=%lld\n",
                int(data.accounts.size()), int(data.rows.size()), int(data.bars.size()), int(data.damaged.size()), fixedText(double(bytes) / 1048576.0, 1).c_str(), gatherMs, openMs);
    return data.accounts.isEmpty() ? 1 : 0;
}
