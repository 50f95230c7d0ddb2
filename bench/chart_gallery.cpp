// Draws every chart of the catalogue on a small fixed account into PNG
// files, to look at them: chart_gallery FOLDER [WIDTH HEIGHT]
//
// Writes chart_NN.png (each chart in its default style), chart_NN_pie.png
// (the same as a pie) and chart_01_<style>.png (chart 1 in every style).

#include "model/Account.h"
#include "session/AccountSession.h"
#include "model/CategoryTree.h"
#include "charts/ChartBuilder.h"
#include "ui/charts/ChartPanel.h"
#include "reports/OperationSource.h"

#include <QApplication>
#include <QDir>
#include <cstdio>

namespace {

// Builds one operation and hands it over to the account. Amounts are text with a decimal comma,
// such as "750,00"; the caller fills debit or credit and leaves the other empty. The value date
// equals the date.
void add(Account &a, const QString &date, const QString &debit, const QString &credit, const QString &cat,
         const QString &scat, const QString &payee, const QString &type)
{
    auto op = std::make_unique<Operation>();
    op->Date = date;
    op->DateValue = date;
    op->Debit = debit;
    op->Credit = credit;
    op->Category = cat;
    op->Subcategory = scat;
    op->Payee = payee;
    op->Type = type;
    a.appendOperation(std::move(op));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: chart_gallery FOLDER [WIDTH HEIGHT]\n");
        return 2;
    }
    // Set before any chart is built, so a QLocale made later without arguments is Spanish whatever
    // the desktop's language.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    const QDir out(args[1]);
    out.mkpath(QStringLiteral("."));
    // The size counts only when both numbers are given: a width alone still draws at 1000 by 600.
    const QSize size(args.size() >= 4 ? args[2].toInt() : 1000, args.size() >= 4 ? args[3].toInt() : 600);

    CategoryTree tree;
    tree.addCategory(QStringLiteral("Alimentación"), {QStringLiteral("Supermercado"), QStringLiteral("Restaurantes")});
    tree.addCategory(QStringLiteral("Vivienda"), {QStringLiteral("Alquiler"), QStringLiteral("Electricidad"), QStringLiteral("Agua")});
    tree.addCategory(QStringLiteral("Transporte"), {QStringLiteral("Gasolina"), QStringLiteral("Tren")});
    tree.addCategory(QStringLiteral("Ocio"));
    tree.addCategory(QStringLiteral("Salario"));
    Account a;
    for (const char *p : {"Mercadona", "Iberdrola", "Renfe", "Repsol", "Empresa SA", "Cine Ideal"})
        a.Payees.append(new Payee{QString::fromUtf8(p)});
    for (const char *t : {"Tarjeta", "Recibo", "Transferencia"})
        a.Types.append(new PaymentType{QString::fromUtf8(t)});
    for (int m = 1; m <= 12; ++m) {
        // Pads the month to two digits: m = 3 gives "/03/2024", and "01" + mm then reads
        // "01/03/2024".
        const QString mm = QStringLiteral("/%1/2024").arg(m, 2, 10, QLatin1Char('0'));
        add(a, "01" + mm, "", "2100,00", "Salario", "", "Empresa SA", "Transferencia");
        add(a, "03" + mm, "750,00", "", "Vivienda", "Alquiler", "", "Recibo");
        add(a, "05" + mm, QString::number(40 + m * 3) + ",50", "", "Vivienda", "Electricidad", "Iberdrola", "Recibo");
        // The remainder makes the months rise and fall while each run repeats the same figures:
        // 180 + 37 gives 217,20 in January, 180 + 74 gives 254,20 in February, 180 + 111 % 90
        // gives 201,20 in March.
        add(a, "08" + mm, QString::number(180 + (m * 37) % 90) + ",20", "", "Alimentación", "Supermercado", "Mercadona", "Tarjeta");
        add(a, "12" + mm, QString::number(30 + (m * 13) % 40) + ",00", "", "Alimentación", "Restaurantes", "", "Tarjeta");
        add(a, "15" + mm, QString::number(55 + (m * 7) % 25) + ",00", "", "Transporte", "Gasolina", "Repsol", "Tarjeta");
        add(a, "20" + mm, "12,00", "", "Ocio", "", "Cine Ideal", "Tarjeta");
        if (m % 3 == 0)
            add(a, "22" + mm, "", "60,00", "Transporte", "Tren", "Renfe", "Transferencia");
    }
    const SingleAccountSource source(a, QStringLiteral("Cuenta corriente.qzf"));
    // The lists hold addresses of tree and of members of a, so both must stay alive while charts
    // are built.
    const ReportLists lists{&tree, &a.Payees, &a.Types};

    ChartPanel panel;
    panel.resize(size);
    panel.show();
    // Draws one request in the shared panel and runs the pending events before taking the picture.
    // A file that cannot be written is reported and the remaining charts are still drawn.
    const auto save = [&](const ChartRequest &q, const QString &name) {
        panel.draw(buildChart(q, source, lists), ChartLook());
        QCoreApplication::processEvents();
        const QString file = out.filePath(name);
        if (!panel.picture().save(file))
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
        else
            std::printf("%s\n", qPrintable(file));
    };
    for (int group = 0; group < 4; ++group) {
        const auto charts = chartsOfGroup(group);
        for (int i = 0; i < charts.size(); ++i) {
            ChartRequest q;
            q.group = group;
            q.chart = i;
            q.period.monthIndex = 0;
            q.period.year = 2024;
            q.category = QStringLiteral("Vivienda");
            q.today = QDate(2024, 6, 10);
            // Named by the catalogue's number, because i starts again at 0 in each group and would
            // repeat names.
            const QString base = QStringLiteral("chart_%1").arg(charts[i]->number, 2, 10, QLatin1Char('0'));
            save(q, base + QStringLiteral(".png"));
            // Reuses the request just saved, changing only the style and the slice grouping; the
            // next chart starts from a new request, so neither carries over.
            q.style = 6;
            q.groupSlices = true;
            save(q, base + QStringLiteral("_pie.png"));
        }
    }
    for (int style = 0; style <= 6; ++style) {
        // Group and chart stay at their defaults; only the style changes from one file to the
        // next.
        ChartRequest q;
        q.period.monthIndex = 0;
        q.period.year = 2024;
        q.style = style;
        save(q, QStringLiteral("chart_01_style%1.png").arg(style));
    }
    return 0;
}
