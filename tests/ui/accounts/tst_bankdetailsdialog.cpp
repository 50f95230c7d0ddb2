// "CCC": the bank details of the open account shown as the sheet, printed
// through the print step (replaced here by a recording runner), its help and
// sound, and the main window's "Imprimir CCC" command.

#include "SoundCounter.h"
#include "model/Account.h"
#include "storage/AccountFile.h"
#include "storage/AtomicFile.h"
#include "ui/accounts/BankDetailsDialog.h"
#include "ui/widgets/DialogSound.h"
#include "ui/help/HelpViewer.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/printing/PrintJob.h"
#include "printing/RecordingSink.h"
#include "Controls.h"
#include "PrintDialogsParent.h"
#include "TestSupport.h"
#include "model/Utils.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest>

using namespace printing;

namespace {
// Fills a record with sample data whose values come back as the expected texts in
// labelsFromTheRecord_data(), and whose IBAN is looked for on the printed page and in the main
// window test, so a value changed here has to change there too. The second line of the bank's
// address is left unset, which is what the empty "LabelAdresse2" row relies on.
void fillBankDetails(AccountDetails &u)
{
    u.Name = QStringLiteral("Ana");
    u.Surname = QStringLiteral("Ruiz");
    u.Address1 = QStringLiteral("C/ Mayor 1");
    u.PostCode = QStringLiteral("28013");
    u.City = QStringLiteral("Madrid");
    u.Bank = QStringLiteral("Banco Ejemplo");
    u.BankAddress1 = QStringLiteral("Gran Vía 10");
    // This is the postal code of the bank's town, shown as "28001  Madrid"; the bank's own number
    // is IdBank below, shown in "LabelCodeBanque".
    u.CodeBank = QStringLiteral("28001");
    u.CityBank = QStringLiteral("Madrid");
    u.IdBank = QStringLiteral("2100");
    u.IdBranch = QStringLiteral("0418");
    u.IdControlDigits = QStringLiteral("45");
    u.IdAccount = QStringLiteral("0200051332");
    // Agrees with the four parts above: ES91, then 2100, 0418, 45 and 0200051332. Change them
    // together to keep the sample consistent.
    u.IdIban = QStringLiteral("ES9121000418450200051332");
    u.IdBic = QStringLiteral("CAIXESBBXXX");
}

// Records what the dialogs it is the parent of (`owner`) would have printed,
// and answers as the print dialog would.
struct PrintCatcher
{
    // Passed as the dialog's parent. Tests declare the catcher before the dialog, so it is
    // destroyed after it.
    PrintDialogsParent owner;
    int runs = 0;
    QString title;
    // Holds the latest run alone, because each run replaces it; `runs` tells how many there were.
    RecordingSink sink;
    // Read at the moment of printing, so a test can change it between two dialogs that share one
    // catcher.
    bool answer = true;

    PrintCatcher()
    {
        // The lambda keeps `this`, so a catcher must stay where it was built for as long as its
        // runner may be called; a copy's runner would still write into the first one. The printout
        // is recorded even when the answer is false.
        owner.runners.print = [this](QWidget *, const Printout &printout) {
            ++runs;
            title = printout.jobTitle();
            sink = recordPrintout(printout);
            return answer;
        };
    }
};

// Gives null when no label has that name, which the loop over the font table checks before it uses
// the result.
QLabel *label(QWidget *w, const char *name) { return w->findChild<QLabel *>(QString::fromLatin1(name)); }
} // namespace

// The class has no fields: each test slot builds its record, prompts and dialog as locals, so a
// slot can be run alone or in another order.
class TestBankDetailsDialog : public QObject
{
    Q_OBJECT

private slots:
    void labelsFromTheRecord_data();
    void labelsFromTheRecord();
    void windowAndFonts();
    void emptyRecordIsHarmless();
    void printButtonPrintsAndCloses();
    void cancelPrintsNothing();
    void helpAndSound();
    void mainWindowCommand();
};

// Pairs the object name of a label with the text it must show. The first rows come from
// fillBankDetails(), the rest from "heading" on are fixed captions.
void TestBankDetailsDialog::labelsFromTheRecord_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::newRow("bank") << "LabelBanque" << "Banco Ejemplo";
    QTest::newRow("bank code") << "LabelCodeBanque" << "2100";
    QTest::newRow("branch") << "CodeGuichet" << "0418";
    QTest::newRow("control digits") << "LabelRIB" << "45";
    QTest::newRow("account number") << "NumCompte" << "0200051332";
    QTest::newRow("bank address") << "LabelAdresse1" << "Gran Vía 10";
    QTest::newRow("bank address 2") << "LabelAdresse2" << "";
    // Two spaces stand between postal code and town here, but three in the holder's town below;
    // the comparison is exact, so the spacing counts.
    QTest::newRow("bank town") << "LabelCodeVille" << "28001  Madrid";
    QTest::newRow("IBAN") << "LabelIBAN" << "ES9121000418450200051332";
    QTest::newRow("BIC") << "LabelBIC" << "CAIXESBBXXX";
    QTest::newRow("holder") << "LabelPrenomNom" << "Ana  Ruiz";
    QTest::newRow("holder address") << "LabelAdresseN1" << "C/ Mayor 1";
    QTest::newRow("holder town") << "LabelCodeVilleN" << "28013   Madrid";
    QTest::newRow("heading") << "LabelReleve" << "DATOS BANCARIOS";
    QTest::newRow("code caption") << "LabelNation" << "CÓDIGO CUENTA CORRIENTE (CCC)";
    QTest::newRow("DC caption") << "Label7" << "DC";
    QTest::newRow("number caption") << "Label6" << "Nº de cuenta";
    QTest::newRow("address caption") << "Label8" << "Dirección del banco";
    QTest::newRow("international") << "LabelInter" << "IDENTIFICACIÓN INTERNACIONAL";
    QTest::newRow("BIC caption") << "Label3" << "BIC/SWIFT:";
    QTest::newRow("holder caption") << "LabelIntitule" << "TITULAR DE LA CUENTA";
}

// Runs once for each row with a fresh dialog. The dialog isn't shown, so the texts must already be
// in place when the constructor returns.
void TestBankDetailsDialog::labelsFromTheRecord()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    AccountDetails user;
    fillBankDetails(user);
    ScriptedUi ui;
    BankDetailsDialog d(ui, user);
    QLabel *l = d.findChild<QLabel *>(name);
    QVERIFY(l);
    QCOMPARE(l->text(), text);
}

void TestBankDetailsDialog::windowAndFonts()
{
    AccountDetails user;
    fillBankDetails(user);
    ScriptedUi ui;
    BankDetailsDialog d(ui, user);
    QCOMPARE(d.windowTitle(), QStringLiteral("CCC"));
    QCOMPARE(d.size(), QSize(542, 333));
    QVERIFY(d.windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(d.palette().color(QPalette::Window), QColor(Qt::white));
    QVERIFY(child<QPushButton>(&d, "ButtonOk")->isDefault());
    QCOMPARE(child<QPushButton>(&d, "ButtonOk")->text(), QStringLiteral("&Imprimir"));
    QCOMPARE(child<QPushButton>(&d, "CustomButtonHelp")->text(), QStringLiteral("&Ayuda"));
    QCOMPARE(child<QPushButton>(&d, "Button1")->text(), QStringLiteral("&Cancelar"));

    const QFont bank = child<QLabel>(&d, "LabelBanque")->font();
    QCOMPARE(bank.pointSizeF(), 11.0);
    QVERIFY(bank.bold() && bank.underline());
    const QColor navy(0, 0, 0x80);
    // The bank's name is checked apart, above, being the one label tested for bold; these rows
    // compare size, underline and colour.
    const struct { const char *name; double points; bool underline; QColor colour; } fonts[] = {
        {"LabelReleve", 9, true, navy}, {"LabelNation", 8, false, navy}, {"Label4", 8, false, navy},
        {"Label2", 8, false, navy},     {"LabelIBAN", 8, false, Qt::black}, {"LabelCodeVille", 9, false, Qt::black},
        {"LabelCodeVilleN", 9, false, Qt::black}, {"LabelPrenomNom", 8, false, Qt::black},
    };
    for (const auto &f : fonts) {
        QLabel *l = label(&d, f.name);
        QVERIFY2(l, f.name);
        QCOMPARE(l->font().pointSizeF(), f.points);
        QCOMPARE(l->font().underline(), f.underline);
        QCOMPARE(l->palette().color(QPalette::WindowText), f.colour);
    }
    // On the window the control digits come before the account number.
    QVERIFY(label(&d, "Label7")->x() < label(&d, "Label6")->x());
    // The values are compared as well as their captions, so that moving one pair without the other
    // is noticed.
    QVERIFY(child<QLabel>(&d, "LabelRIB")->x() < child<QLabel>(&d, "NumCompte")->x());
    // A caption and the value beside it do not overlap.
    for (auto [caption, value] : {std::pair{"Label2", "LabelIBAN"}, std::pair{"Label3", "LabelBIC"},
                                  std::pair{"Label4", "Label5"}, std::pair{"Label7", "Label6"}})
        QVERIFY2(label(&d, caption)->geometry().right() < label(&d, value)->x(), caption);
    // Every label inside the window, above the buttons.
    for (QLabel *l : d.findChildren<QLabel *>())
        QVERIFY2(l->geometry().bottom() < child<QPushButton>(&d, "ButtonOk")->y() && l->x() >= 0 && l->x() < 542,
                 qPrintable(l->objectName()));
}

void TestBankDetailsDialog::emptyRecordIsHarmless()
{
    PrintCatcher printed;
    ScriptedUi ui;
    // The record is a temporary that is gone after this statement, while printing happens later,
    // at the click; the dialog can't rely on a reference to it.
    BankDetailsDialog d{ui, AccountDetails(), &printed.owner};
    QCOMPARE(child<QLabel>(&d, "LabelBanque")->text(), QString());
    // First name and surname are joined by two spaces whatever they hold: "Ana  Ruiz" for the
    // sample, and just the two spaces for an empty record.
    QCOMPARE(child<QLabel>(&d, "LabelPrenomNom")->text(), QStringLiteral("  "));
    child<QPushButton>(&d, "ButtonOk")->click();
    QCOMPARE(printed.runs, 1);
    QCOMPARE(printed.sink.itemsOn(0, PrintedItem::Line).size(), 30);
    int captions = 0;
    // Each match adds 1. The caption is expected three times because the page carries the details
    // in three copies, whose heights the next test checks.
    for (const QString &t : printed.sink.textsOn(0))
        captions += t == QLatin1String("TITULAR DE LA CUENTA");
    QCOMPARE(captions, 3);
}

void TestBankDetailsDialog::printButtonPrintsAndCloses()
{
    PrintCatcher printed;
    AccountDetails user;
    fillBankDetails(user);
    ScriptedUi ui;
    BankDetailsDialog d(ui, user, &printed.owner);
    d.show();
    child<QPushButton>(&d, "ButtonOk")->click();
    QCOMPARE(printed.runs, 1);
    QCOMPARE(printed.title, QStringLiteral("Impresión de los datos bancarios"));
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QVERIFY(!d.isVisible());
    // Gathers the height of each printed IBAN in the order of recording: 61, 156 and 251, three
    // copies set 95 apart.
    QList<double> ys;
    for (const PrintedItem &item : printed.sink.items())
        if (item.text == QLatin1String("ES9121000418450200051332"))
            ys << item.y;
    QCOMPARE(ys, (QList<double>{61, 156, 251}));

    // A cancelled print dialog prints nothing, and the window closes all the same.
    printed.answer = false;
    // A second dialog on the same catcher, hence the count of 2 below: the print step is asked
    // again, answers no, and the result is still Accepted.
    BankDetailsDialog again(ui, user, &printed.owner);
    again.show();
    child<QPushButton>(&again, "ButtonOk")->click();
    QCOMPARE(printed.runs, 2);
    QCOMPARE(again.result(), int(QDialog::Accepted));
}

void TestBankDetailsDialog::cancelPrintsNothing()
{
    PrintCatcher printed;
    ScriptedUi ui;
    BankDetailsDialog d{ui, AccountDetails(), &printed.owner};
    d.show();
    child<QPushButton>(&d, "Button1")->click();
    QCOMPARE(printed.runs, 0);
    QCOMPARE(d.result(), int(QDialog::Rejected));
}

void TestBankDetailsDialog::helpAndSound()
{
    IsolatedFolders folders;
    // Makes sure first that the dialog's help context leads to an existing topic.
    QVERIFY(!HelpViewer(HelpFolder()).topicPath(HelpContext::BankDetails).isEmpty());
    // Serves as the dialog's parent and counts the sound played when it is shown; the inner block
    // ends the dialog's life before the counter's.
    SoundCounter owner;
    {
        ScriptedUi ui;
        BankDetailsDialog d{ui, AccountDetails(), &owner};
        auto *f1 = d.findChild<QAction *>(QStringLiteral("actAide"));
        QVERIFY(f1);
        QCOMPARE(f1->shortcut(), QKeySequence(Qt::Key_F1));
        d.show();
        QCOMPARE(owner.sounds, 1);
    }
}

void TestBankDetailsDialog::mainWindowCommand()
{
    IsolatedFolders folders;
    ScriptedUi ui;
    auto w = std::make_unique<MainWindow>(ui);
    w->workspace().options.ConfirmExit = false;
    QAction *ccc = w->Action(QStringLiteral("AccountPrintCCC"));
    QVERIFY(ccc->isVisible());
    QCOMPARE(ccc->text(), QStringLiteral("Imprimir CCC"));
    QCOMPARE(ccc->statusTip(), QStringLiteral("Imprimir los datos bancarios"));
    // No account is open yet, so the command has to be visible but disabled; OpenAccount() below
    // is what enables it.
    w->updateActions();
    QVERIFY(!ccc->isEnabled());

    Account a;
    a.User.Crypt = false;
    fillBankDetails(a.User);
    auto op = std::make_unique<Operation>();
    op->Date = QStringLiteral("01/06/2024");
    op->Payee = QStringLiteral("Empresa");
    op->Credit = QStringLiteral("10,00");
    a.appendOperation(std::move(op));
    const QString file = folders.dataFolder() + QStringLiteral("/Banco.qzf");
    QVERIFY(writeFileAtomically(file, buildAccountDocument(a)));
    QVERIFY(w->OpenAccount(file));
    QVERIFY(ccc->isEnabled());

    PrintCatcher printed;
    // From here on the command's print step writes into `printed` instead of opening a print
    // dialog.
    w->setPrintDialogRunners(printed.owner.runners);
    QString iban;
    bool seen = false;
    QTimer timer;
    // An interval of 0 fires on each pass of the event loop, including the nested loop of a modal
    // dialog, which is how the dialog can be operated while trigger() is still waiting for it.
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        // Stopped before the window is touched, so the handler can't run again for a window it is
        // already closing.
        timer.stop();
        if (auto *d = qobject_cast<BankDetailsDialog *>(m)) {
            seen = true;
            // Read before the click, since the click closes the dialog.
            iban = child<QLabel>(d, "LabelIBAN")->text();
            child<QPushButton>(d, "ButtonOk")->click();
        } else {
            // Some other modal window came up: closing it lets trigger() return, and the test then
            // fails on `seen` instead of hanging.
            m->close();
        }
    });
    timer.start();
    ccc->trigger();
    // Needed when no modal window appeared at all and the handler never stopped the timer.
    timer.stop();
    QVERIFY(seen);
    QCOMPARE(iban, QStringLiteral("ES9121000418450200051332"));
    QCOMPARE(printed.runs, 1);
    QVERIFY(printed.sink.findText(QStringLiteral("Banco Ejemplo"), 0));
}

QTEST_MAIN(TestBankDetailsDialog)
#include "tst_bankdetailsdialog.moc"
