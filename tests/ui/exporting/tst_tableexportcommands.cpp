// The export commands of the budget, report and loan table pages, driven
// through their dialogs: what they ask, what they write, and what the user
// is told when a file cannot be written.

#include "session/AccountSession.h"
#include "ui/exporting/CsvExportDialog.h"
#include "model/Dates.h"
#include "ui/exporting/ExportDialogs.h"
#include "ui/tools/LoanSimulatorPage.h"
#include "ui/exporting/TableExportCommands.h"
#include "Controls.h"
#include "TestSupport.h"
#include "session/Workspace.h"
#include "ui/exporting/XmlExportDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// The window the commands are opened from: it drives their dialogs.
class ExportOwner : public QWidget, public ExportDialogsOwner
{
public:
    // init() replaces its run and fileChooser hooks, so no export waits for a real user.
    ExportDialogs dialogs;
    const ExportDialogs &exportDialogs() const override { return dialogs; }
};

// init() builds the owner and its hooks anew for each test. A test then loads m_steps with what to
// do in a dialog, or m_chosen with the paths to hand to the file chooser, before it starts the
// export.
class TestTableExportCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    // Runs on the dialog while it is shown; when null, the dialog is simply rejected.
    std::function<void(QDialog &)> m_steps;
    std::unique_ptr<ExportOwner> m_owner;
    // Used up from the front, one path per request. An empty list answers with an empty string,
    // like a cancelled file dialog.
    QStringList m_chosen;
    QList<ExportFileRequest> m_requests;

    // Only composes the path and creates nothing, so "no/such/folder/p.htm" names a file in a
    // folder that does not exist.
    QString out(const char *name) const { return m_folders->root() + QLatin1Char('/') + QLatin1String(name); }

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 5, 10));
        m_steps = nullptr;
        m_chosen.clear();
        m_requests.clear();
        m_owner = std::make_unique<ExportOwner>();
        // Takes the place of a modal exec(): the steps run directly on the shown dialog and the
        // caller still gets the dialog's result.
        m_owner->dialogs.run = [this](QDialog &d) {
            d.show();
            if (m_steps)
                m_steps(d);
            // A QVERIFY that fails inside the steps returns from that lambda only and can leave
            // the dialog open; rejecting it here lets the export end as cancelled.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
        m_owner->dialogs.fileChooser = [this](QWidget *, const ExportFileRequest &r) {
            m_requests.append(r);
            return m_chosen.isEmpty() ? QString() : m_chosen.takeFirst();
        };
    }
    void cleanup()
    {
        // The owner goes before the folders, the reverse of init(). The null date replaces 10 May
        // 2024 so that it is not carried into the next test.
        m_owner.reset();
        Dates::setTodayForTesting(QDate());
        m_folders.reset();
    }

    // The loan page's popup menu: enabled with two instalments or more; the
    // three exports write through their dialogs.
    void loanMenuExports()
    {
        ScriptedUi ui;
        AccountSession session(ui);
        Workspace workspace;
        workspace.prompts = &ui;
        workspace.dataFolder = m_folders->dataFolder();
        LoanSimulatorPage page(session, workspace, m_owner.get());
        m_owner->show();
        page.show();
        QCOMPARE(page.exportMenu()->objectName(), QStringLiteral("mnupopSimul"));
        // Called by hand because the test never opens the menu; with nothing calculated yet, the
        // text export must be off.
        page.updateExportCommands();
        QVERIFY(!page.exportTextAction()->isEnabled());
        page.amountEdit()->setText("1000");
        page.rateEdit()->setText("6");
        // A duration of 1 gives twelve instalments; the row counts and the last record number
        // below rest on that.
        page.durationEdit()->setText("1");
        page.calculateButton()->click();
        QCOMPARE(page.model()->rowCount(), 12);
        page.updateExportCommands();
        for (QAction *a : {page.exportTextAction(), page.exportHtmlAction(), page.exportXmlAction()})
            QVERIFY(a->isEnabled());

        const QString csv = out("tabla.csv");
        // The cast is unchecked, so these steps must be replaced before an export opens another
        // kind of dialog.
        m_steps = [&](QDialog &d) {
            auto &w = static_cast<CsvExportDialog &>(d);
            QVERIFY(!w.periodEnabled);
            child<QLineEdit>(&w, "EditFile")->setText(csv);
            child<QPushButton>(&w, "Button1")->click();
        };
        page.exportTextAction()->trigger();
        // Splitting at LF leaves the CR on the lines, which is why the expected header ends in \r.
        // Its accented letter and degree sign are one byte each, so the text is not UTF-8.
        const QList<QByteArray> lines = ReadAll(csv).split('\n');
        QCOMPARE(lines.value(0), QByteArray("N\xb0;Fecha;Vencimiento;Intereses;Seguro;Amortizaci\xf3n;Capital debido\r"));
        QVERIFY(lines.value(1).startsWith("1;;"));
        QCOMPARE(lines.size(), 14);   // header, 12 rows, the empty rest after the last CR LF

        const QString xml = out("prestamo.xml");
        m_steps = [&](QDialog &d) {
            auto &w = static_cast<XmlExportDialog &>(d);
            child<QLineEdit>(&w, "EditFile")->setText(xml);
            child<QCheckBox>(&w, "CheckHTML")->setChecked(true);
            // With no title the HTML copy falls back on the file's base name: prestamo.xml gives
            // prestamo.html beside it, titled "prestamo".
            child<QLineEdit>(&w, "EditTitre")->clear();
            child<QPushButton>(&w, "ButtonOk")->click();
        };
        page.exportXmlAction()->trigger();
        QVERIFY(ReadAll(xml).contains("<RECORDSIMU>\r\n<NO>12</NO>"));
        QVERIFY(ReadAll(out("prestamo.html")).contains("<TITLE>prestamo</TITLE>"));

        const QString htm = out("Amortizacion.htm");
        // This export asks through the file chooser, not through m_steps, so its path must be
        // queued before the trigger.
        m_chosen << htm;
        page.exportHtmlAction()->trigger();
        QCOMPARE(m_requests.constLast().title, QStringLiteral("Guardar la tabla en formato HTML"));
        QCOMPARE(m_requests.constLast().proposedName, QStringLiteral("Amortización"));
        QCOMPARE(m_requests.constLast().folder, workspace.dataFolder);
        // The text stops before the accented letter, so the check does not depend on how that
        // letter is encoded.
        QVERIFY(ReadAll(htm).contains("Tabla de amortizaci"));
        QVERIFY(ui.boxes.isEmpty());
    }

    // HTML over an existing file only after the warning is answered OK; a
    // file that cannot be written is said, and the old one stays.
    void htmlReplaceAndFailure()
    {
        ScriptedUi ui;
        Workspace workspace;
        workspace.prompts = &ui;
        workspace.dataFolder = m_folders->dataFolder();
        ReportResult report;
        report.rows = {{QStringLiteral("A & B"), QStringLiteral("1,00 €"), QString()}};
        const QString path = out("Estado - Casa.htm");
        writeAll(path, "old");
        m_chosen << path;
        ui.answers << mrCancel;
        QVERIFY(!exportReportHtml(m_owner.get(), workspace, QStringLiteral("/x/Casa.qzf"), report));
        // The proposal is built from the account file's base name: /x/Casa.qzf gives "Estado -
        // Casa.htm".
        QCOMPARE(m_requests.constLast().proposedName, QStringLiteral("Estado - Casa.htm"));
        QVERIFY(ui.lastText().contains(QStringLiteral("ya existe")));
        QCOMPARE(ReadAll(path), QByteArray("old"));
        // The first attempt took its path out of m_chosen, so it is queued again with the new
        // answer.
        m_chosen << path;
        ui.answers << mrOk;
        QVERIFY(exportReportHtml(m_owner.get(), workspace, QStringLiteral("/x/Casa.qzf"), report));
        QVERIFY(ReadAll(path).contains("<title>Estado - Casa</title>"));
        QVERIFY(ReadAll(path).contains("A &amp; B"));

        // Emptied so that lastText() below can only come from this failure, not from the replace
        // warnings.
        ui.boxes.clear();
        m_chosen << out("no/such/folder/p.htm");
        QVERIFY(!exportBudgetHtml(m_owner.get(), workspace, QStringLiteral("Casa.qzf"), {}, QString()));
        QVERIFY(ui.lastText().startsWith(QStringLiteral("Imposible guardar el archivo")));
    }

    // The report's text export always writes its lead lines: the header choice is greyed.
    void reportTextHeaderGreyed()
    {
        ScriptedUi ui;
        Workspace workspace;
        workspace.prompts = &ui;
        workspace.dataFolder = m_folders->dataFolder();
        ReportResult report;
        report.periodText = QStringLiteral("Enero 2005");
        // Starts as true so that the check after the export fails if the steps never ran.
        bool headerEnabled = true;
        m_steps = [&](QDialog &d) {
            auto &w = static_cast<CsvExportDialog &>(d);
            headerEnabled = child<QCheckBox>(&w, "CheckColonne")->isEnabled();
            // setChecked() works on a disabled box too, so the export runs with the header
            // unticked and must still write its lead lines.
            child<QCheckBox>(&w, "CheckColonne")->setChecked(false);
            child<QLineEdit>(&w, "EditFile")->setText(out("estado.csv"));
            child<QPushButton>(&w, "Button1")->click();
        };
        QVERIFY(exportReportText(m_owner.get(), workspace, report));
        QVERIFY(!headerEnabled);
        // The report has no rows, yet the lead lines come out, padded to three columns: "Enero
        // 2005" and two empty fields.
        QVERIFY(ReadAll(out("estado.csv")).startsWith("Enero 2005;;\r\nTotal ingresos;;\r\n"));
    }
};

QTEST_MAIN(TestTableExportCommands)
#include "tst_tableexportcommands.moc"
