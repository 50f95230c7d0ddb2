// The operation editor and the register commands, run in the main window:
// entries typed with the keys, transfers written into the other account's
// file, attachments, and the commands on the current row.

#include "AtomicFile.h"
#include "EntryRules.h"
#include "Settings.h"
#include "Account.h"
#include "OperationEditor.h"
#include "RegisterModel.h"
#include "OperationDetailsDialog.h"
#include "MainWindow.h"
#include "PageFillers.h"
#include "TestSupport.h"
#include "Utils.h"
#include "AccountFile.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

namespace {

struct Op
{
    Op(const char *d, const QString &t, const char *dr, const char *cr, const char *ty = "Gasto")
        : date(QString::fromUtf8(d)), tiers(t), debit(QString::fromUtf8(dr)), credit(QString::fromUtf8(cr)),
          type(QString::fromUtf8(ty))
    {
    }
    QString date;
    QString tiers;
    QString debit;
    QString credit;
    QString type;
    QString p;
    QString liaison;
    QString idLien;
    QString attachment;
    QString cat;
};

void writeAccount(const QString &path, const QList<Op> &ops, const QString &password = QString(),
                  const QString &currency = QString())
{
    Account d;
    if (!currency.isEmpty())
        d.User.CurrencyString = currency;
    d.User.Crypt = false;
    d.User.BalanceAllowed = true;
    d.User.Password = password;
    for (const Op &o : ops) {
        auto op = std::make_unique<Operation>();
        op->Date = o.date;
        op->DateValue = o.date;
        op->Type = o.type;
        op->Payee = o.tiers;
        op->Debit = o.debit;
        op->Credit = o.credit;
        op->Mark = o.p;
        op->LinkedAccount = o.liaison;
        op->LinkId = o.idLien;
        op->Attachment = o.attachment;
        op->Category = o.cat;
        d.appendOperation(std::move(op));
    }
    QVERIFY(writeFileAtomically(path, buildAccountDocument(d)));
}

std::vector<std::unique_ptr<Operation>> readOperations(const QString &file)
{
    AccountDocument doc;
    OperationList list;
    std::vector<std::unique_ptr<Operation>> out;
    if (!doc.load(file) || !doc.ReadOperations(list))
        return out;
    while (!list.isEmpty())
        out.push_back(list.take(0));
    return out;
}

const Operation *withLink(const std::vector<std::unique_ptr<Operation>> &ops, const QString &id)
{
    for (const auto &o : ops)
        if (!id.isEmpty() && o->LinkId == id)
            return o.get();
    return nullptr;
}

QString storedBalance(const QString &file)
{
    QString balance, group;
    readAccountSummary(file, balance, group);
    return balance;
}

QWidget *focused() { return QApplication::focusWidget(); }

void typeText(const QString &text) { QTest::keyClicks(focused(), text); }

void press(Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) { QTest::keyClick(focused(), key, mods); }

// Tab until the focus is on `target` (keys only, as a user would).
bool tabTo(QWidget *target)
{
    for (int i = 0; i < 30 && focused() != target; ++i)
        press(Qt::Key_Tab);
    return focused() == target;
}

Operation *lastAdded(const Account &account) { return account.Operations.count() ? account.Operations.last() : nullptr; }

Operation *findOp(const Account &account, const QString &tiers)
{
    for (Operation *o : account.Operations)
        if (o->Payee == tiers)
            return o;
    return nullptr;
}

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    QString m_a, m_b;

    std::unique_ptr<MainWindow> openA()
    {
        auto w = std::make_unique<MainWindow>();
        w->workspace().options.ConfirmExit = false;
        w->workspace().options.Ok_Wave = false;
        if (!w->formShow(m_a))
            return nullptr;
        return w;
    }

    // Adds through the register's command and waits until the editor can take keys.
    OperationEditor *startAdding(MainWindow *w)
    {
        w->Action(QStringLiteral("RecordAdd"))->trigger();
        OperationEditor *f = w->shownOperationEditor();
        if (!f)
            return nullptr;
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            return nullptr;
        return f;
    }

    // Runs the modify command on an operation; `script` drives the modal editor.
    void modify(MainWindow *w, const Operation *op, const std::function<void(OperationEditor *)> &script)
    {
        w->selectOperation(op);
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [script, w] {
            QPointer<OperationEditor> f = w->shownOperationEditor();
            if (!f) {
                if (QWidget *m = QApplication::activeModalWidget())
                    m->close();
                return;
            }
            script(f);
            if (f && f->isVisible())
                f->reject();
        });
        timer.start(0);
        w->Action(QStringLiteral("RecordModify"))->trigger();
        timer.stop(); // the editor did not open
    }

    void chooseLinked(OperationEditor *f, const QString &name)
    {
        f->ComboLinkedAccount->setCurrentIndex(f->ComboLinkedAccount->findText(name));
        f->linkedAccountClicked();
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        m_a = m_folders->dataFolder() + QStringLiteral("/A.qzf");
        m_b = m_folders->dataFolder() + QStringLiteral("/B.qzf");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"},
                           {"10/06/2024", "Mercado", "200,50", ""}});
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}});
    }
    void cleanup()
    {
        QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
        OperationEditor::ChooseAttachmentFile = nullptr;
    }

    // Going back through the category keeps the subcategory; choosing another category empties it.
    void categoryKeepsSubcategory()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        // Filled as the payee's defaults or a modified operation fill them.
        f->ComboCat->setEditText(QStringLiteral("Vivienda"));
        f->ComboScat->setEditText(QStringLiteral("Electricidad"));
        QVERIFY(tabTo(f->ComboCat));
        press(Qt::Key_Tab);
        QCOMPARE(f->ComboScat->currentText(), QStringLiteral("Electricidad"));
        press(Qt::Key_Backtab);
        f->ComboCat->lineEdit()->selectAll();
        typeText(QStringLiteral("Ocio"));
        press(Qt::Key_Tab);
        QVERIFY(f->ComboScat->currentText().isEmpty());
    }

    void addWithKeysOnly()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        QVERIFY(w->Action(QStringLiteral("RecordAdd"))->isVisible());
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QVERIFY(w->FormEditShown);
        QVERIFY(!f->isModal());
        QCOMPARE(f->windowTitle(), QStringLiteral("Añadir un registro"));
        QCOMPARE(focused(), static_cast<QWidget *>(f->EditDate));
        QCOMPARE(f->EditDate->text(), QStringLiteral("15/06/2024"));
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("15/06/2024"));
        QVERIFY(f->chkGasto->isChecked());
        QCOMPARE(f->LabelBalance->text(), QStringLiteral("799,50 €"));

        typeText(QStringLiteral("20"));            // completed from today
        press(Qt::Key_Tab);
        QCOMPARE(f->EditDate->text(), QStringLiteral("20/06/2024"));
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("20/06/2024"));
        QVERIFY(tabTo(f->EditMontantF));
        typeText(QStringLiteral("45.3"));
        QVERIFY(tabTo(f->ComboTier));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("45,30"));
        typeText(QStringLiteral("super sol"));
        QVERIFY(tabTo(f->ComboCat));
        typeText(QStringLiteral("Ocio"));
        QVERIFY(tabTo(f->EditNote));
        typeText(QStringLiteral("compra semanal"));
        press(Qt::Key_Return);

        QVERIFY(ui.boxes.isEmpty());
        Operation *op = lastAdded(w->session().account());
        QCOMPARE(w->session().account().Operations.count(), 3);
        QCOMPARE(op->Date.text(), QStringLiteral("20/06/2024"));
        QCOMPARE(op->DateValue.text(), QStringLiteral("20/06/2024"));
        QCOMPARE(op->Type, QStringLiteral("Cajero"));
        QCOMPARE(op->Payee, QStringLiteral("Super sol"));
        QCOMPARE(op->Debit.text(), QStringLiteral("45,30"));
        QVERIFY(op->Credit.isEmpty());
        QCOMPARE(op->Category, QStringLiteral("Ocio"));
        QCOMPARE(op->Notes, QStringLiteral("Compra semanal"));
        QVERIFY(op->Mark.isEmpty() && op->LinkedAccount.isEmpty());
        QVERIFY(w->session().isModified());
        // The new payee went to the shared list.
        QVERIFY(indexOfPayee(w->session().account().Payees, QStringLiteral("Super sol")) >= 0);

        // The register shows it, selected, with its balance.
        const int row = w->registerModel()->rowOf(op);
        QCOMPARE(w->currentRegisterRow(), row);
        QCOMPARE(w->registerModel()->index(row, RegisterModel::ColBalance).data().toString(),
                 QStringLiteral("754,20 €"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelSolde"))->text(), QStringLiteral("754,20 €"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Reg : 3"));

        // The window stays, ready for the next entry.
        QCOMPARE(w->shownOperationEditor(), f);
        QCOMPARE(f->ButtonCancel->text(), QStringLiteral("C&errar"));
        QCOMPARE(f->EditDate->text(), QStringLiteral("20/06/2024"));
        QCOMPARE(f->ComboType->currentText(), QStringLiteral("Cajero"));
        QVERIFY(f->ComboTier->currentText().isEmpty());
        QVERIFY(f->EditMontantF->text().isEmpty());
        QVERIFY(f->EditNote->text().isEmpty());
        QCOMPARE(f->LabelBalance->text(), QStringLiteral("754,20 €"));
        QCOMPARE(focused(), static_cast<QWidget *>(f->EditDate));
        press(Qt::Key_1);
        QCOMPARE(f->ButtonCancel->text(), QStringLiteral("&Cancelar"));

        // A second entry in the same window, an income this time.
        f->EditDate->selectAll();
        typeText(QStringLiteral("21/06/2024"));
        QVERIFY(tabTo(f->EditMontantF));
        typeText(QStringLiteral("100"));
        QVERIFY(tabTo(f->chkIngreso) || tabTo(f->chkGasto));
        f->chkIngreso->setChecked(true);
        QCOMPARE(f->ComboType->currentText(), QStringLiteral("Ingreso")); // the first credit type
        QVERIFY(tabTo(f->ComboTier));
        typeText(QStringLiteral("Empresa"));
        press(Qt::Key_Return);
        QCOMPARE(w->session().account().Operations.count(), 4);
        QCOMPARE(lastAdded(w->session().account())->Credit.text(), QStringLiteral("100,00"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelSolde"))->text(), QStringLiteral("854,20 €"));

        // Escape ends it; a payee typed meanwhile is not kept.
        QVERIFY(tabTo(f->ComboTier));
        typeText(QStringLiteral("Nadie"));
        press(Qt::Key_Escape);
        QCOMPARE(indexOfPayee(w->session().account().Payees, QStringLiteral("Nadie")), -1);
        QVERIFY(!w->shownOperationEditor());
        QVERIFY(!w->FormEditShown);
    }

    // An impossible date is said and keeps the focus; it never becomes another
    // date. An amount is read as written, thousands marks included.
    void impossibleDateAndWrittenAmount()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QCOMPARE(focused(), static_cast<QWidget *>(f->EditDate));
        f->EditDate->selectAll();
        typeText(QStringLiteral("31/02/2026"));
        press(Qt::Key_Tab);
        QTRY_COMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("La fecha introducida < 31/02/2026 > no es válida.\n\n"
                                                  "Introduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000"));
        QTRY_COMPARE(focused(), static_cast<QWidget *>(f->EditDate));
        QVERIFY(f->EditDate->text() != QStringLiteral("15/06/2024"));

        // OK with the impossible date: said once, nothing stored, the text kept to be mended.
        ui.boxes.clear();
        f->EditDate->setText(QStringLiteral("31/02/2026"));
        f->EditMontantF->setText(QStringLiteral("5,00"));
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("La fecha introducida < 31/02/2026 > no es válida.\n\n"
                                                  "Introduzca la fecha con el formato dd/mm/aaaa, por ejemplo 10/12/2000"));
        QCOMPARE(w->session().account().Operations.count(), 2);
        QCOMPARE(f->EditDate->text(), QStringLiteral("31/02/2026"));

        // "1.234,56" typed is 1234,56.
        ui.boxes.clear();
        f->EditDate->setText(QStringLiteral("28/02/2026"));
        QVERIFY(tabTo(f->EditMontantF));
        f->EditMontantF->selectAll();
        typeText(QStringLiteral("1.234,56"));
        QVERIFY(tabTo(f->ComboTier));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("1234,56"));
        typeText(QStringLiteral("Tienda"));
        f->ButtonValider->click();
        QVERIFY(ui.boxes.isEmpty());
        QCOMPARE(w->session().account().Operations.count(), 3);
        QCOMPARE(lastAdded(w->session().account())->Date.text(), QStringLiteral("28/02/2026"));
        QCOMPARE(lastAdded(w->session().account())->Debit.text(), QStringLiteral("1234,56"));

        // OK with an amount that would lose digits: said once, nothing stored, kept as typed.
        ui.boxes.clear();
        QVERIFY(tabTo(f->EditMontantF));
        f->EditMontantF->selectAll();
        typeText(QStringLiteral("12,345"));
        QTest::mouseClick(f->ButtonValider, Qt::LeftButton);
        QTRY_COMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("El importe \"12,345\" tiene más de dos decimales."));
        QTRY_COMPARE(focused(), static_cast<QWidget *>(f->EditMontantF));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("12,345"));
        QCOMPARE(w->session().account().Operations.count(), 3);
        QCoreApplication::processEvents(); // no second message queued
        QCOMPARE(ui.boxes.size(), 1);
    }

    void okMessages()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        // An empty amount asks first; No adds nothing.
        ui.askYesNoAnswer = false;
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("Importe vacío"));
        QCOMPARE(ui.boxes[0].detail, QStringLiteral("El importe está a cero o es erróneo ¿desea continuar?"));
        QCOMPARE(w->session().account().Operations.count(), 2);
        // Yes stores "0".
        ui.askYesNoAnswer = true;
        f->ButtonValider->click();
        QCOMPARE(w->session().account().Operations.count(), 3);
        QCOMPARE(lastAdded(w->session().account())->Debit.text(), QStringLiteral("0"));
        // Without a date: the warning, nothing stored, the window stays with what was typed.
        ui.boxes.clear();
        f->EditDate->clear();
        f->EditMontantF->setText(QStringLiteral("5,00"));
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("El formato de fecha --/--/---- es necesario"));
        QCOMPARE(w->session().account().Operations.count(), 3);
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("5,00"));
        QCOMPARE(w->shownOperationEditor(), f);
    }

    void fieldKeys()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        // Amount: marks go in as typed, "-" is refused; read as written and two decimals when left.
        QVERIFY(tabTo(f->EditMontantF));
        typeText(QStringLiteral("-12.5"));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("12.5"));
        press(Qt::Key_Tab);
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("12,50"));
        // Keypad steps on a complete date, nothing on an incomplete one; the value date follows.
        QVERIFY(tabTo(f->EditDate));
        f->EditDate->setText(QStringLiteral("31/12/2024"));
        press(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(f->EditDate->text(), QStringLiteral("01/01/2025"));
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("01/01/2025"));
        press(Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(f->EditDate->text(), QStringLiteral("31/12/2024"));
        f->EditDate->setText(QStringLiteral("31/12/20"));
        press(Qt::Key_Plus, Qt::KeypadModifier);
        QCOMPARE(f->EditDate->text(), QStringLiteral("31/12/20"));
        // Ctrl+"." in the value date puts today there and leaves the date.
        f->EditDate->setText(QStringLiteral("01/06/2024"));
        QVERIFY(tabTo(f->EditDateValue));
        press(Qt::Key_Period, Qt::ControlModifier);
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("15/06/2024"));
        QCOMPARE(f->EditDate->text(), QStringLiteral("01/06/2024"));
        // The wheel steps the date that has the focus.
        QVERIFY(tabTo(f->EditDate));
        f->EditDate->setText(QStringLiteral("01/06/2024"));
        QWheelEvent up(QPointF(5, 5), f->EditDate->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(f->ComboTier, &up);
        QCOMPARE(f->EditDate->text(), QStringLiteral("02/06/2024"));
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("02/06/2024"));
        // "Conciliado" asks; No puts the mark back.
        ui.askYesNoAnswer = false;
        f->ComboMarquage->setCurrentIndex(2);
        f->comboMarquageClick();
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Conciliación"));
        QCOMPARE(ui.boxes.last().detail, QStringLiteral("¿Seguro que desea continuar?"));
        QCOMPARE(f->ComboMarquage->currentIndex(), 0);
        // The card type's rule gives the value date.
        f->ComboType->setCurrentIndex(f->ComboType->findText(QStringLiteral("Tarjeta")));
        f->comboTypeExit();
        f->EditDate->setText(QStringLiteral("10/03/2024"));
        QVERIFY(tabTo(f->EditDate));
        press(Qt::Key_Period, Qt::ControlModifier); // today, and the value date by the rule
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("05/07/2024"));
        // The direction gives the types.
        const QStringList debit = {QStringLiteral("Cajero"), QStringLiteral("Cheque"), QStringLiteral("Gasto"),
                                   QStringLiteral("Tarjeta")};
        QStringList shown;
        for (int i = 0; i < f->ComboType->count(); ++i)
            shown << f->ComboType->itemText(i);
        QCOMPARE(shown, debit);
        f->chkIngreso->setChecked(true);
        QCOMPARE(f->ComboType->itemText(0), QStringLiteral("Ingreso"));
        QCOMPARE(f->ComboType->currentIndex(), 0);
        QCOMPARE(f->ComboType->count(), 3);
        // Cheque types show the number field.
        auto type = std::make_unique<PaymentType>();
        type->Name = QStringLiteral("CHEQUERA");
        w->session().account().Types.append(std::move(type));
        f->chkGasto->setChecked(true);
        for (const char *t : {"CHEQUERA", "Cheque", "Cajero"}) {
            f->ComboType->setCurrentIndex(f->ComboType->findText(QString::fromLatin1(t)));
            QCOMPARE(f->EditCheck->isVisibleTo(f), QByteArray(t) != "Cajero");
        }
        // The cheque field takes digits only.
        f->ComboType->setCurrentIndex(f->ComboType->findText(QStringLiteral("Cheque")));
        f->EditCheck->clear();
        f->EditCheck->setFocus();
        QTest::keyClicks(f->EditCheck, QStringLiteral("12a-3"));
        QCOMPARE(f->EditCheck->text(), QStringLiteral("123"));
    }

    void chequeNumbers()
    {
        ScriptedUi ui;
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"},
                           {"05/06/2024", "Luz", "10,00", "", "Cheque 0000123"},
                           {"06/06/2024", "Agua", "10,00", "", "Gasto"}});
        auto w = openA();
        QVERIFY(w);
        w->workspace().options.IdPrec = 7;
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QCOMPARE(f->EditCheck->text(), QStringLiteral("0000124"));
        f->ComboType->setCurrentIndex(f->ComboType->findText(QStringLiteral("Cheque")));
        f->EditMontantF->setText(QStringLiteral("12,00"));
        f->ComboTier->setEditText(QStringLiteral("Gas"));
        f->ButtonValider->click();
        QCOMPARE(lastAdded(w->session().account())->Type, QStringLiteral("Cheque 0000124"));
        QCOMPARE(f->EditCheck->text(), QStringLiteral("0000125"));
        w->closeOperationEditor();

        // Modifying a cheque operation shows the type and its number apart, and keeps them.
        Operation *cheque = findOp(w->session().account(), QStringLiteral("Luz"));
        modify(w.get(), cheque, [](OperationEditor *e) {
            QCOMPARE(e->ComboType->currentText(), QStringLiteral("Cheque"));
            QCOMPARE(e->EditCheck->text(), QStringLiteral("0000123"));
            QVERIFY(e->isModal());
            QCOMPARE(e->windowTitle(), QStringLiteral("Modificar el registro"));
            e->EditNote->setText(QStringLiteral("nota"));
            e->ButtonValider->click();
        });
        QCOMPARE(cheque->Type, QStringLiteral("Cheque 0000123"));
        QCOMPARE(cheque->Notes, QStringLiteral("nota"));
        // A type the list does not hold is kept whole.
        Operation *agua = findOp(w->session().account(), QStringLiteral("Agua"));
        agua->Type = QStringLiteral("Recibo 2024");
        modify(w.get(), agua, [](OperationEditor *e) { e->ButtonValider->click(); });
        QCOMPARE(agua->Type, QStringLiteral("Recibo 2024"));
    }

    void transferKeepsTypedFieldsAndAsksAcrossCurrencies()
    {
        ScriptedUi ui;
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}}, QString(), QStringLiteral("$"));
        const QByteArray bBefore = ReadAll(m_b);
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        const qsizetype count = w->session().account().Operations.size();
        f->EditMontantF->setText(QStringLiteral("100,00"));
        f->ComboTier->setEditText(QStringLiteral("Banco"));
        f->ComboCat->setEditText(QStringLiteral("Ahorro"));
        f->ComboScat->setEditText(QStringLiteral("Plazo"));
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(f->ComboTier->currentText(), QStringLiteral("B"));
        QVERIFY(f->ComboCat->currentText().isEmpty());
        // The link taken away again: what was typed is back.
        chooseLinked(f, QString());
        QCOMPARE(f->ComboTier->currentText(), QStringLiteral("Banco"));
        QCOMPARE(f->ComboCat->currentText(), QStringLiteral("Ahorro"));
        QCOMPARE(f->ComboScat->currentText(), QStringLiteral("Plazo"));
        QVERIFY(f->ComboTier->isEnabled() && f->ComboCat->isEnabled());

        // Euros here, dollars there: asked before anything is written; No goes back.
        chooseLinked(f, QStringLiteral("B"));
        ui.answers = {mrNo};
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.lastText(), QStringLiteral("Las dos cuentas tienen monedas distintas: el importe se copia sin "
                                               "convertir (\u20AC en esta cuenta, $ en la otra).\n\n"
                                               "¿Guardar el traspaso de todos modos?"));
        QCOMPARE(w->session().account().Operations.size(), count);
        QCOMPARE(ReadAll(m_b), bBefore);
        QVERIFY(f->isVisible());
        QCOMPARE(f->ComboLinkedAccount->currentText(), QStringLiteral("B"));
        // Yes: saved as it stands, the amount copied unconverted.
        ui.answers = {mrYes};
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 2);
        QCOMPARE(w->session().account().Operations.size(), count + 1);
        QCOMPARE(storedBalance(m_b), QStringLiteral("600,00 $"));
        // The next entry starts blank.
        QVERIFY(f->ComboTier->currentText().isEmpty());
        QVERIFY(f->ComboCat->currentText().isEmpty());
        w->closeOperationEditor();
    }

    void transferAddChangeDelete()
    {
        ScriptedUi ui;
        const QString before = storedBalance(m_b);
        QCOMPARE(before, QStringLiteral("500,00 €"));
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QCOMPARE(f->linkedAccountNames(), QStringList({QStringLiteral("B")}));
        QCOMPARE(f->ComboLinkedAccount->itemText(0), QString());
        f->EditMontantF->setText(QStringLiteral("45,30"));
        chooseLinked(f, QStringLiteral("B"));
        // The payee is the account; type, payee and categories are locked.
        QCOMPARE(f->ComboTier->currentText(), QStringLiteral("B"));
        QVERIFY(!f->ComboType->isEnabled() && !f->ComboTier->isEnabled() && !f->ComboCat->isEnabled()
                && !f->ComboScat->isEnabled());
        f->EditNote->setText(QStringLiteral("Ahorro"));
        f->ButtonValider->click();
        QVERIFY2(ui.boxes.isEmpty(), qPrintable(ui.lastText()));

        Operation *a = lastAdded(w->session().account());
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        QCOMPARE(a->Debit.text(), QStringLiteral("45,30"));
        QCOMPARE(a->LinkedAccount, QStringLiteral("B"));
        QVERIFY(a->LinkId.startsWith(QLatin1Char('{')));
        auto bOps = readOperations(m_b);
        const Operation *b = withLink(bOps, a->LinkId);
        QVERIFY(b);
        QCOMPARE(b->Credit.text(), QStringLiteral("45,30"));
        QVERIFY(b->Debit.isEmpty());
        QCOMPARE(b->Type, QStringLiteral("Traspasos"));
        QCOMPARE(b->Payee, QStringLiteral("A"));
        QCOMPARE(b->LinkedAccount, QStringLiteral("A"));
        QCOMPARE(b->Notes, QStringLiteral("Ahorro"));
        QCOMPARE(storedBalance(m_b), QStringLiteral("545,30 €"));
        // After the entry the link choice is gone and the fields are free again.
        QVERIFY(f->ComboLinkedAccount->currentText().isEmpty());
        QVERIFY(f->ComboType->isEnabled() && f->ComboTier->isEnabled());
        w->closeOperationEditor();

        // Changing the amount here changes it there.
        const QString id = a->LinkId;
        modify(w.get(), a, [](OperationEditor *e) {
            QCOMPARE(e->ComboLinkedAccount->currentText(), QStringLiteral("B"));
            QVERIFY(!e->ComboLinkedAccount->isEnabled());
            QVERIFY(e->btnSupRel->isEnabled());
            QVERIFY(!e->ComboType->isEnabled() && !e->ComboTier->isEnabled());
            e->EditMontantF->setText(QStringLiteral("50,00"));
            e->ButtonValider->click();
        });
        QCOMPARE(a->Debit.text(), QStringLiteral("50,00"));
        QCOMPARE(a->LinkId, id);
        bOps = readOperations(m_b);
        QCOMPARE(withLink(bOps, id)->Credit.text(), QStringLiteral("50,00"));
        QCOMPARE(storedBalance(m_b), QStringLiteral("550,00 €"));

        // Deleting here, answering Yes twice, deletes it there.
        w->selectOperation(a);
        ui.askYesNoAnswers = {true, true};
        w->Action(QStringLiteral("RecordDelete"))->trigger();
        QCOMPARE(ui.boxes.size(), 2);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Eliminar apunte"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("¿Está seguro(a) de querer eliminar el apunte?"));
        QCOMPARE(ui.boxes[0].detail, QStringLiteral("B del 15/06/2024"));
        QCOMPARE(ui.boxes[1].caption, QStringLiteral("Suprimir relación"));
        QCOMPARE(ui.boxes[1].text, QStringLiteral("El registro está relacionado con un registro de la cuenta  B"));
        QCOMPARE(ui.boxes[1].detail, QStringLiteral("¿Desea eliminar el registro relacionado en dicha cuenta también?"));
        QVERIFY(!findOp(w->session().account(), QStringLiteral("B")));
        QVERIFY(!withLink(readOperations(m_b), id));
        QCOMPARE(storedBalance(m_b), QStringLiteral("500,00 €"));
    }

    void transferDeleteKeepsCounterpartUnlinked()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        f->EditMontantF->setText(QStringLiteral("10,00"));
        chooseLinked(f, QStringLiteral("B"));
        f->ButtonValider->click();
        const QString id = lastAdded(w->session().account())->LinkId;
        w->closeOperationEditor();
        w->selectOperation(lastAdded(w->session().account()));
        ui.askYesNoAnswers = {true, false};
        w->Action(QStringLiteral("RecordDelete"))->trigger();
        QVERIFY(!findOp(w->session().account(), QStringLiteral("B")));
        // The counterpart stays there, without its link.
        const auto bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->LinkId.isEmpty() && bOps[1]->LinkedAccount.isEmpty());
        QCOMPARE(bOps[1]->Credit.text(), QStringLiteral("10,00"));
    }

    void transferRemovedInModifyUnlinksThere()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        f->EditMontantF->setText(QStringLiteral("10,00"));
        chooseLinked(f, QStringLiteral("B"));
        f->ButtonValider->click();
        Operation *a = lastAdded(w->session().account());
        const QString id = a->LinkId;
        w->closeOperationEditor();
        ui.askYesNoAnswer = true;
        modify(w.get(), a, [](OperationEditor *e) {
            e->removeLink();
            QVERIFY(e->ComboLinkedAccount->currentText().isEmpty());
            QVERIFY(!e->btnSupRel->isEnabled());
            e->ButtonValider->click();
        });
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Suprimir relación"));
        QCOMPARE(ui.boxes.last().text, QStringLiteral("¿Eliminar la relación con la cuenta B?"));
        QVERIFY(a->LinkedAccount.isEmpty() && a->LinkId.isEmpty());
        const auto bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->LinkId.isEmpty());
    }

    void transferToReadOnlyAccount()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        const QByteArray bBefore = ReadAll(m_b);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        // Read-only when chosen: told, and the choice is undone.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner));
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(ui.lastText().startsWith(QStringLiteral("El archivo <B.qzf> está en modo solo lectura,")));
        QVERIFY(f->ComboLinkedAccount->currentText().isEmpty());
        QVERIFY(f->ComboTier->isEnabled());

        // Read-only by the time OK is pressed: told, and no link without its counterpart.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(f->ComboLinkedAccount->currentText(), QStringLiteral("B"));
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner));
        ui.boxes.clear();
        f->EditMontantF->setText(QStringLiteral("45,30"));
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(ui.lastText().contains(QStringLiteral("modo solo lectura")));
        Operation *a = lastAdded(w->session().account());
        QCOMPARE(a->Debit.text(), QStringLiteral("45,30"));
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        QVERIFY(a->LinkedAccount.isEmpty());
        QVERIFY(a->LinkId.isEmpty());
        QCOMPARE(ReadAll(m_b), bBefore);
    }

    void transferToUnreadableOrProtectedAccount()
    {
        ScriptedUi ui;
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}}, QStringLiteral("clave"));
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        // Its password is asked; a wrong one refuses the account.
        ui.passwords = {QStringLiteral("mala"), QStringLiteral("mala"), QStringLiteral("mala")};
        chooseLinked(f, QStringLiteral("B"));
        QVERIFY(f->ComboLinkedAccount->currentText().isEmpty());
        ui.passwords = {QStringLiteral("clave")};
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(f->ComboLinkedAccount->currentText(), QStringLiteral("B"));
        // The file is spoilt before OK: told, and the operation is stored without link.
        writeAll(m_b, "<VLK_KX_V5><COMPTEDATA>");
        ui.boxes.clear();
        f->EditMontantF->setText(QStringLiteral("5,00"));
        f->ButtonValider->click();
        QCOMPARE(ui.lastText(), QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada"));
        QVERIFY(lastAdded(w->session().account())->LinkedAccount.isEmpty());
        QCOMPARE(ReadAll(m_b), QByteArray("<VLK_KX_V5><COMPTEDATA>"));
    }

    void hostileNamesFromTheFile()
    {
        ScriptedUi ui;
        // A linked account and an attachment that name paths outside the data folder.
        const QString outsideAccount = QDir(m_folders->dataFolder()).filePath(QStringLiteral("../x.qzf"));
        writeAccount(outsideAccount, {{"01/01/2024", "Otra", "", "1,00", "Ingreso"}});
        const QString outsideFile = QDir::cleanPath(m_folders->dataFolder() + QStringLiteral("/../y"));
        writeAll(outsideFile, "keep");
        Op hostile{"12/06/2024", "Raro", "3,00", ""};
        hostile.liaison = QStringLiteral("../x");
        hostile.idLien = QStringLiteral("{ID}");
        hostile.attachment = QStringLiteral("../../y");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"}, hostile});
        const QByteArray xBefore = ReadAll(outsideAccount);
        auto w = openA();
        QVERIFY(w);
        Operation *op = findOp(w->session().account(), QStringLiteral("Raro"));
        QVERIFY(op);
        // Modify: no link offered, the attachment removed deletes nothing outside.
        modify(w.get(), op, [&ui](OperationEditor *e) {
            QVERIFY(e->ComboLinkedAccount->currentText().isEmpty());
            QVERIFY(e->ComboTier->isEnabled());
            QVERIFY(e->btnClip->isVisibleTo(e));
            QCOMPARE(ui.lastText(), QStringLiteral("El nombre <../x> no es un nombre de archivo válido."));
            e->mnuOpenAttClick();
            QCOMPARE(ui.lastText(), QStringLiteral("El nombre <../../y> no es un nombre de archivo válido."));
            e->mnuDeleteAttClick();
            e->ButtonValider->click();
        });
        QVERIFY(QFileInfo::exists(outsideFile));
        QVERIFY(op->Attachment.isEmpty());
        QVERIFY(op->LinkedAccount.isEmpty());
        // Delete: no question about a link, nothing written outside.
        op->LinkedAccount = QStringLiteral("../x");
        op->LinkId = QStringLiteral("{ID}");
        w->selectOperation(op);
        ui.boxes.clear();
        ui.askYesNoAnswers = {true};
        w->Action(QStringLiteral("RecordDelete"))->trigger();
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(!findOp(w->session().account(), QStringLiteral("Raro")));
        QCOMPARE(ReadAll(outsideAccount), xBefore);
        // The editor never offers such a name.
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QVERIFY(!f->linkedAccountNames().contains(QStringLiteral("../x")));
    }

    void attachments()
    {
        ScriptedUi ui;
        QTemporaryDir docs;
        const QString doc = docs.filePath(QStringLiteral("factura.pdf"));
        writeAll(doc, "%PDF");
        OperationEditor::ChooseAttachmentFile = [doc](QWidget *) { return doc; };
        auto w = openA();
        QVERIFY(w);
        const QString folder = w->workspace().attachmentsFolder;
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QVERIFY(f->btnAdjuntar->isVisibleTo(f));
        QVERIFY(!f->btnClip->isVisibleTo(f));
        // Chosen, then removed before OK: nothing copied.
        f->btnAdjuntarClick();
        QVERIFY(f->btnClip->isVisibleTo(f));
        QCOMPARE(f->btnClip->text(), QStringLiteral("(factura)"));
        QCOMPARE(f->btnClip->toolTip(), QStringLiteral("Documento adjunto: factura.pdf"));
        QVERIFY(!f->mnuSaveAtt->isEnabled());
        f->mnuDeleteAttClick();
        f->EditMontantF->setText(QStringLiteral("1,00"));
        f->ButtonValider->click();
        QVERIFY(lastAdded(w->session().account())->Attachment.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
        // Chosen and OK: copied under the time stamp, the original untouched.
        f->btnAdjuntarClick();
        f->EditMontantF->setText(QStringLiteral("2,00"));
        f->ButtonValider->click();
        const QString stored = lastAdded(w->session().account())->Attachment;
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}-factura\\.pdf$")).match(stored).hasMatch());
        QCOMPARE(ReadAll(QDir(folder).filePath(stored)), QByteArray("%PDF"));
        QVERIFY(QFileInfo::exists(doc));
        QVERIFY(!f->btnClip->isVisibleTo(f)); // ready for the next entry
        w->closeOperationEditor();
        // Modify: the clip shows the stored one; "Eliminar" and OK delete its file.
        Operation *op = lastAdded(w->session().account());
        modify(w.get(), op, [](OperationEditor *e) {
            QVERIFY(e->btnClip->isVisibleTo(e));
            QCOMPARE(e->btnClip->text(), QStringLiteral("(factura)"));
            QVERIFY(e->mnuSaveAtt->isEnabled());
            e->mnuDeleteAttClick();
            e->ButtonValider->click();
        });
        QVERIFY(op->Attachment.isEmpty());
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(stored)));
    }

    void registerCommands()
    {
        ScriptedUi ui;
        Op reconciled{"12/06/2024", "Renfe", "30,00", ""};
        reconciled.p = QStringLiteral("R");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"}, reconciled,
                           {"13/06/2024", "Luz", "20,00", ""}});
        auto w = openA();
        QVERIFY(w);
        w->workspace().options.Ok_ModifAlert = true;
        for (const char *name : {"RecordAdd", "RecordModify", "RecordDelete", "RecordDuplicate", "RecordPoint",
                                 "RecordUnpoint", "RecordDetails"})
            QVERIFY2(w->Action(QString::fromLatin1(name))->isVisible(), name);
        QVERIFY(w->pageWidget(MainPage::Register)->findChild<QPushButton *>(QStringLiteral("btnCompteAjouter")));

        // Point: mark and today's statement date, no question.
        Operation *luz = findOp(w->session().account(), QStringLiteral("Luz"));
        w->selectOperation(luz);
        w->Action(QStringLiteral("RecordPoint"))->trigger();
        QCOMPARE(luz->Mark, QStringLiteral("P"));
        QCOMPARE(luz->MarkDate, QStringLiteral("15/06/2024"));
        QVERIFY(ui.boxes.isEmpty());
        QVERIFY(w->session().isModified());
        QCOMPARE(w->currentOperation(), luz);
        // Unpoint a reconciled one: the warning; No keeps it.
        Operation *renfe = findOp(w->session().account(), QStringLiteral("Renfe"));
        w->selectOperation(renfe);
        ui.answers = {mrNo};
        w->Action(QStringLiteral("RecordUnpoint"))->trigger();
        QCOMPARE(ui.lastText(), QStringLiteral("Esta operación ha sido punteada por VLK Talvera\n¿está seguro(a) de querer continuar?"));
        QCOMPARE(renfe->Mark, QStringLiteral("R"));
        ui.answers = {mrYes};
        w->Action(QStringLiteral("RecordUnpoint"))->trigger();
        QVERIFY(renfe->Mark.isEmpty() && renfe->MarkDate.isEmpty());

        // Modify a reconciled one: its own wording; with the option off nothing is asked.
        renfe->Mark = QStringLiteral("R");
        ui.boxes.clear();
        ui.answers = {mrNo};
        modify(w.get(), renfe, [](OperationEditor *) { QFAIL("the editor must not open"); });
        QCOMPARE(ui.lastText(), QStringLiteral("Esta operación ha sido punteada por VLK Talvera.\n¿Esta seguro de querer continuar?"));
        w->workspace().options.Ok_ModifAlert = false;
        ui.boxes.clear();
        modify(w.get(), renfe, [](OperationEditor *e) { e->reject(); });
        QVERIFY(ui.boxes.isEmpty());
        // A double click on a row modifies it.
        bool opened = false;
        QTimer::singleShot(0, this, [&opened, &w] {
            if (OperationEditor *e = w->shownOperationEditor()) {
                opened = e->EditMode == 1;
                e->reject();
            }
        });
        emit w->registerView()->doubleClicked(w->registerModel()->index(w->registerModel()->rowOf(renfe), 2));
        QVERIFY(opened);

        // Duplicate: a copy without mark; the selection stays.
        const int count = w->session().account().Operations.count();
        w->selectOperation(renfe);
        w->Action(QStringLiteral("RecordDuplicate"))->trigger();
        QCOMPARE(w->session().account().Operations.count(), count + 1);
        QCOMPARE(w->currentOperation(), renfe);
        Operation *copy = nullptr;
        for (Operation *o : w->session().account().Operations)
            if (o->Payee == QLatin1String("Renfe") && o != renfe)
                copy = o;
        QVERIFY(copy);
        QVERIFY(copy->Mark.isEmpty());

        // Delete: No changes nothing; the Delete key asks too.
        w->selectOperation(copy);
        ui.boxes.clear();
        ui.askYesNoAnswers = {false};
        QTest::keyClick(w->registerView(), Qt::Key_Delete);
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].detail, QStringLiteral("Renfe del 12/06/2024"));
        QCOMPARE(w->session().account().Operations.count(), count + 1);
        ui.askYesNoAnswers = {true};
        QTest::keyClick(w->registerView(), Qt::Key_Delete);
        QCOMPARE(w->session().account().Operations.count(), count);
        QVERIFY(w->currentOperation());

        // Details: the point date changed there is the operation's.
        w->session().setModified(false);
        OperationDetailsDialog details(w->session(), renfe, w.get());
        QCOMPARE(details.LabelPayee->text(), QStringLiteral("Renfe"));
        QCOMPARE(details.LabelDebit->text(), QStringLiteral("30,00"));
        QVERIFY(details.CustomButtonPrint->isVisibleTo(&details));
        details.EditDateP->setText(QStringLiteral("20/03/2024"));
        details.applyPointDate();
        QCOMPARE(renfe->MarkDate, QStringLiteral("20/03/2024"));
        QVERIFY(w->session().isModified());
    }

    void modifyOpeningOperation()
    {
        ScriptedUi ui;
        writeAccount(m_a, {{"01/06/2024", kCreationPayee, "", "1000,00", "Ingreso"}});
        auto w = openA();
        QVERIFY(w);
        Operation *opening = findOp(w->session().account(), kCreationPayee);
        QVERIFY(opening);
        w->session().account().User.OpeningBalance = QStringLiteral("1000,00");
        w->session().account().User.DateCreation = QStringLiteral("01/06/2024");
        // No: nothing changes and the window stays for another try.
        ui.answers = {mrNo};
        bool stayed = false;
        modify(w.get(), opening, [&stayed](OperationEditor *e) {
            QVERIFY(!e->ComboTier->isEnabled());
            e->EditMontantF->setText(QStringLiteral("1200,00"));
            e->ButtonValider->click();
            stayed = e->isVisible();
        });
        QVERIFY(stayed);
        QCOMPARE(ui.lastText(), QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va a modificar el "
                                               "saldo inicial\n\n¿Desea continuar?"));
        QCOMPARE(opening->Credit.text(), QStringLiteral("1000,00"));
        QCOMPARE(w->session().account().User.OpeningBalance, QStringLiteral("1000,00"));
        // Yes: the opening balance follows.
        ui.answers = {mrYes};
        modify(w.get(), opening, [](OperationEditor *e) {
            e->EditMontantF->setText(QStringLiteral("1200,00"));
            e->ButtonValider->click();
        });
        QCOMPARE(opening->Credit.text(), QStringLiteral("1200,00"));
        QCOMPARE(w->session().account().User.OpeningBalance, QStringLiteral("1200,00"));
    }

    void splitWithoutDialogAndUndo()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        w->editorDialogs().split = nullptr; // as before the split window is wired
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        // Without the split window its command is not offered. The
        // payee dialog and the types page are, through the main window.
        QVERIFY(!f->ButtonSplit->isVisibleTo(f));
        QVERIFY(f->ButtonMemoTier->isVisibleTo(f));
        QVERIFY(f->SpeedB_Type->isVisibleTo(f));
        w->closeOperationEditor();
        // Once it is, the amount checks come first, and the lines are stored when they fit.
        w->editorDialogs().split = [](QWidget *, QList<SplitLine> &lines, Money) {
            lines = {SplitLine{QStringLiteral("Ocio"), QStringLiteral("Cine"), QStringLiteral("60,00")},
                     SplitLine{QStringLiteral("Hogar"), QString(), QStringLiteral("50,00")}};
            return true;
        };
        f = startAdding(w.get());
        QVERIFY(f->ButtonSplit->isVisibleTo(f));
        f->editSplits();
        QCOMPARE(ui.lastText(), QStringLiteral("Debe introducir un importe antes."));
        f->EditMontantF->setText(QStringLiteral("0,00"));
        f->editSplits();
        QCOMPARE(ui.lastText(), QStringLiteral("Debe introducir un importe superior a 0."));
        f->EditMontantF->setText(QStringLiteral("100,00"));
        f->editSplits();
        QCOMPARE(f->ComboCat->currentText(), kSplitCategory);
        QVERIFY(!f->ComboCat->isEnabled() && f->ButtonDeventiler->isEnabled());
        ui.boxes.clear();
        f->ButtonValider->click();
        QCOMPARE(ui.lastText(), QStringLiteral("El importe desglosado de esta operación [110,00] es superior al "
                                               "importe total [100,00]\neste registro se registrará sin desglose."));
        QVERIFY(lastAdded(w->session().account())->Category.isEmpty());
        QVERIFY(lastAdded(w->session().account())->Splits.isEmpty());
        // Undone: the category is emptied and free again.
        f->EditMontantF->setText(QStringLiteral("200,00"));
        f->editSplits();
        f->buttonDeventilerClick();
        QVERIFY(f->ComboCat->currentText().isEmpty() && f->ComboCat->isEnabled());
    }

    void editorClosedByOtherCommands()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        QVERIFY(startAdding(w.get()));
        w->selectOperation(findOp(w->session().account(), QStringLiteral("Mercado")));
        w->Action(QStringLiteral("RecordPoint"))->trigger();
        QVERIFY(!w->shownOperationEditor());
        QVERIFY(!w->FormEditShown);
        QVERIFY(startAdding(w.get()));
        w->CloseAccount();
        QVERIFY(!w->shownOperationEditor());
    }

    // The main window closed while the editor's date field has the focus and
    // holds a partial date: the field is completed as it is left, but the
    // half-destroyed editor must not follow it with the value date.
    void destroyedWithFocusInTheDate()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QCOMPARE(focused(), static_cast<QWidget *>(f->EditDate));
        f->EditDate->selectAll();
        typeText(QStringLiteral("20"));
        QCOMPARE(f->EditDate->text(), QStringLiteral("20"));
        QStringList valueDates;
        QObject watcher;
        connect(f->EditDateValue, &QLineEdit::textChanged, &watcher, [&valueDates](const QString &t) { valueDates << t; });
        QPointer<OperationEditor> editor = f;
        w.reset();
        QVERIFY(!editor);
        QVERIFY2(valueDates.isEmpty(), qPrintable(valueDates.join(QLatin1Char('|'))));
    }

    // An amount is at most 999.999.999.999,99: more cannot be summed safely
    // with the rest of the account, and is refused like any unreadable amount.
    void amountBeyondTheLargestRefused()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        OperationEditor *f = startAdding(w.get());
        QVERIFY(f);
        QVERIFY(tabTo(f->EditMontantF));
        typeText(QStringLiteral("999999999999,99"));
        QVERIFY(tabTo(f->ComboTier));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("999999999999,99"));
        QVERIFY(tabTo(f->EditMontantF));
        f->EditMontantF->selectAll();
        typeText(QStringLiteral("9999999999999"));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("9999999999999"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Refused with a word, kept as typed for the user to mend.
        QTRY_COMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].text, QStringLiteral("\"9999999999999\" no es un importe válido."));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("9999999999999"));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->EditMontantF));
    }
};

QTEST_MAIN(TestEditor)
#include "tst_operationeditor.moc"
