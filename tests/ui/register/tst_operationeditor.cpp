// The operation editor and the register commands, run in the main window:
// entries typed with the keys, transfers written into the other account's
// file, attachments, and the commands on the current row.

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

void writeAccount(const QString &path, const QList<Op> &ops, const QString &password = QString())
{
    TDataObject d;
    d.User.Crypt = false;
    d.User.SoldeAutorise = true;
    d.User.Password = password;
    for (const Op &o : ops) {
        auto op = std::make_unique<TKXOperation>();
        op->Date = o.date;
        op->DateValue = o.date;
        op->Type = o.type;
        op->Tiers = o.tiers;
        op->Debit = o.debit;
        op->Credit = o.credit;
        op->P = o.p;
        op->Liaison = o.liaison;
        op->IdLien = o.idLien;
        op->Attachment = o.attachment;
        op->Cat = o.cat;
        d.AppendOperation(std::move(op));
    }
    QVERIFY(WriteFileAtomically(path, BuildAccountDocument(d)));
}

std::vector<std::unique_ptr<TKXOperation>> readOperations(const QString &file)
{
    TAccountDocument doc;
    TKXOperationsList list;
    std::vector<std::unique_ptr<TKXOperation>> out;
    if (!doc.load(file) || !doc.ReadOperations(list))
        return out;
    while (!list.isEmpty())
        out.push_back(list.take(0));
    return out;
}

const TKXOperation *withLink(const std::vector<std::unique_ptr<TKXOperation>> &ops, const QString &id)
{
    for (const auto &o : ops)
        if (!id.isEmpty() && o->IdLien == id)
            return o.get();
    return nullptr;
}

QString storedBalance(const QString &file)
{
    QString balance, group;
    ReadAccountSummary(file, balance, group);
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

TKXOperation *lastAdded() { return DataObject->Operations.count() ? DataObject->Operations.last() : nullptr; }

TKXOperation *findOp(const QString &tiers)
{
    for (TKXOperation *o : DataObject->Operations)
        if (o->Tiers == tiers)
            return o;
    return nullptr;
}

} // namespace

class TestEditor : public QObject
{
    Q_OBJECT

    std::unique_ptr<IsolatedFolders> m_folders;
    QString m_a, m_b;

    std::unique_ptr<TfrmMainQZ> openA()
    {
        auto w = std::make_unique<TfrmMainQZ>();
        w->Settings.ConfirmExit = false;
        w->Settings.Ok_Wave = false;
        if (!w->FormShow(m_a))
            return nullptr;
        return w;
    }

    // Adds through the register's command and waits until the editor can take keys.
    TFormEdit *startAdding(TfrmMainQZ *w)
    {
        w->Action(QStringLiteral("RecordAdd"))->trigger();
        TFormEdit *f = ShownFormEdit();
        if (!f)
            return nullptr;
        f->activateWindow();
        if (!QTest::qWaitForWindowActive(f))
            return nullptr;
        return f;
    }

    // Runs the modify command on an operation; `script` drives the modal editor.
    void modify(TfrmMainQZ *w, const TKXOperation *op, const std::function<void(TFormEdit *)> &script)
    {
        w->SelectOperationRow(op);
        QTimer timer;
        timer.setSingleShot(true);
        connect(&timer, &QTimer::timeout, this, [script] {
            QPointer<TFormEdit> f = ShownFormEdit();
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

    void chooseLinked(TFormEdit *f, const QString &name)
    {
        f->ComboLiaison->setCurrentIndex(f->ComboLiaison->findText(name));
        f->ComboLiaisonClick();
    }

private slots:
    void init()
    {
        m_folders = std::make_unique<IsolatedFolders>();
        Dates::setTodayForTesting(QDate(2024, 6, 15));
        delete cfgMain;
        cfgMain = nullptr;
        CurrentAccountFile.clear();
        LastAccountPassword.clear();
        AccountSortOrder = 11;
        AccountModified = false;
        m_a = m_folders->dataFolder() + QStringLiteral("/A.qzf");
        m_b = m_folders->dataFolder() + QStringLiteral("/B.qzf");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"},
                           {"10/06/2024", "Mercado", "200,50", ""}});
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}});
    }
    void cleanup()
    {
        CloseFormEdit();
        QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        delete cfgMain;
        cfgMain = nullptr;
        m_folders.reset();
        Dates::setTodayForTesting(QDate());
        TFormEdit::ChooseAttachmentFile = nullptr;
        TFormEdit::SplitDialog = nullptr;
    }

    // Going back through the category keeps the subcategory; choosing another category empties it.
    void categoryKeepsSubcategory()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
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
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        QVERIFY(w->FormEditShown);
        QVERIFY(!f->isModal());
        QCOMPARE(f->windowTitle(), QStringLiteral("Añadir un registro"));
        QCOMPARE(focused(), static_cast<QWidget *>(f->EditDate));
        QCOMPARE(f->EditDate->text(), QStringLiteral("15/06/2024"));
        QCOMPARE(f->EditDateValue->text(), QStringLiteral("15/06/2024"));
        QVERIFY(f->chkGasto->isChecked());
        QCOMPARE(f->LabelSolde->text(), QStringLiteral("799,50 €"));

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
        TKXOperation *op = lastAdded();
        QCOMPARE(DataObject->Operations.count(), 3);
        QCOMPARE(op->Date.text(), QStringLiteral("20/06/2024"));
        QCOMPARE(op->DateValue.text(), QStringLiteral("20/06/2024"));
        QCOMPARE(op->Type, QStringLiteral("Cajero"));
        QCOMPARE(op->Tiers, QStringLiteral("Super sol"));
        QCOMPARE(op->Debit.text(), QStringLiteral("45,30"));
        QVERIFY(op->Credit.isEmpty());
        QCOMPARE(op->Cat, QStringLiteral("Ocio"));
        QCOMPARE(op->Notes, QStringLiteral("Compra semanal"));
        QVERIFY(op->P.isEmpty() && op->Liaison.isEmpty());
        QVERIFY(AccountModified);
        // The new payee went to the shared list.
        QVERIFY(IndexOfTiers(DataObject->Tiers, QStringLiteral("Super sol")) >= 0);

        // The register shows it, selected, with its balance.
        const int row = w->RegisterModel()->rowOf(op);
        QCOMPARE(w->CurrentRegisterRow(), row);
        QCOMPARE(w->RegisterModel()->index(row, TRegisterModel::ColSolde).data().toString(),
                 QStringLiteral("754,20 €"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelSolde"))->text(), QStringLiteral("754,20 €"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("StatusPanel0"))->text(), QStringLiteral("Reg : 3"));

        // The window stays, ready for the next entry.
        QCOMPARE(ShownFormEdit(), f);
        QCOMPARE(f->ButtonCancel->text(), QStringLiteral("C&errar"));
        QCOMPARE(f->EditDate->text(), QStringLiteral("20/06/2024"));
        QCOMPARE(f->ComboType->currentText(), QStringLiteral("Cajero"));
        QVERIFY(f->ComboTier->currentText().isEmpty());
        QVERIFY(f->EditMontantF->text().isEmpty());
        QVERIFY(f->EditNote->text().isEmpty());
        QCOMPARE(f->LabelSolde->text(), QStringLiteral("754,20 €"));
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
        QCOMPARE(DataObject->Operations.count(), 4);
        QCOMPARE(lastAdded()->Credit.text(), QStringLiteral("100,00"));
        QCOMPARE(w->findChild<QLabel *>(QStringLiteral("LabelSolde"))->text(), QStringLiteral("854,20 €"));

        // Escape ends it; a payee typed meanwhile is not kept.
        QVERIFY(tabTo(f->ComboTier));
        typeText(QStringLiteral("Nadie"));
        press(Qt::Key_Escape);
        QCOMPARE(IndexOfTiers(DataObject->Tiers, QStringLiteral("Nadie")), -1);
        QVERIFY(!ShownFormEdit());
        QVERIFY(!w->FormEditShown);
    }

    void okMessages()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        // An empty amount asks first; No adds nothing.
        ui.askYesNoAnswer = false;
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("Importe vacío"));
        QCOMPARE(ui.boxes[0].detail, QStringLiteral("El importe está a cero o es erróneo ¿desea continuar?"));
        QCOMPARE(DataObject->Operations.count(), 2);
        // Yes stores "0".
        ui.askYesNoAnswer = true;
        f->ButtonValider->click();
        QCOMPARE(DataObject->Operations.count(), 3);
        QCOMPARE(lastAdded()->Debit.text(), QStringLiteral("0"));
        // Without a date: the warning, nothing stored, the window stays with what was typed.
        ui.boxes.clear();
        f->EditDate->clear();
        f->EditMontantF->setText(QStringLiteral("5,00"));
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Advertencia"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("El formatode fecha --/--/---- es necesario"));
        QCOMPARE(DataObject->Operations.count(), 3);
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("5,00"));
        QCOMPARE(ShownFormEdit(), f);
    }

    void fieldKeys()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        // Amount: "." gives ",", a second one and "-" are refused; two decimals when left.
        QVERIFY(tabTo(f->EditMontantF));
        typeText(QStringLiteral("-12.5,3"));
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("12,53"));
        f->EditMontantF->setText(QStringLiteral("12.5"));
        press(Qt::Key_Tab);
        QCOMPARE(f->EditMontantF->text(), QStringLiteral("0,00")); // not an amount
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
        f->ComboMarquageClick();
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Conciliación"));
        QCOMPARE(ui.boxes.last().detail, QStringLiteral("¿Seguro que desea continuar?"));
        QCOMPARE(f->ComboMarquage->currentIndex(), 0);
        // The card type's rule gives the value date.
        f->ComboType->setCurrentIndex(f->ComboType->findText(QStringLiteral("Tarjeta")));
        f->ComboTypeExit();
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
        auto type = std::make_unique<TKXType>();
        type->Name = QStringLiteral("CHEQUERA");
        DataObject->Types.append(std::move(type));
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
        w->Settings.IdPrec = 7;
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        QCOMPARE(f->EditCheck->text(), QStringLiteral("0000124"));
        f->ComboType->setCurrentIndex(f->ComboType->findText(QStringLiteral("Cheque")));
        f->EditMontantF->setText(QStringLiteral("12,00"));
        f->ComboTier->setEditText(QStringLiteral("Gas"));
        f->ButtonValider->click();
        QCOMPARE(lastAdded()->Type, QStringLiteral("Cheque 0000124"));
        QCOMPARE(f->EditCheck->text(), QStringLiteral("0000125"));
        CloseFormEdit();

        // Modifying a cheque operation shows the type and its number apart, and keeps them.
        TKXOperation *cheque = findOp(QStringLiteral("Luz"));
        modify(w.get(), cheque, [](TFormEdit *e) {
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
        TKXOperation *agua = findOp(QStringLiteral("Agua"));
        agua->Type = QStringLiteral("Recibo 2024");
        modify(w.get(), agua, [](TFormEdit *e) { e->ButtonValider->click(); });
        QCOMPARE(agua->Type, QStringLiteral("Recibo 2024"));
    }

    void transferAddChangeDelete()
    {
        ScriptedUi ui;
        const QString before = storedBalance(m_b);
        QCOMPARE(before, QStringLiteral("500,00 €"));
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        QCOMPARE(f->LinkedAccountNames(), QStringList({QStringLiteral("B")}));
        QCOMPARE(f->ComboLiaison->itemText(0), QString());
        f->EditMontantF->setText(QStringLiteral("45,30"));
        chooseLinked(f, QStringLiteral("B"));
        // The payee is the account; type, payee and categories are locked.
        QCOMPARE(f->ComboTier->currentText(), QStringLiteral("B"));
        QVERIFY(!f->ComboType->isEnabled() && !f->ComboTier->isEnabled() && !f->ComboCat->isEnabled()
                && !f->ComboScat->isEnabled());
        f->EditNote->setText(QStringLiteral("Ahorro"));
        f->ButtonValider->click();
        QVERIFY2(ui.boxes.isEmpty(), qPrintable(ui.lastText()));

        TKXOperation *a = lastAdded();
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        QCOMPARE(a->Debit.text(), QStringLiteral("45,30"));
        QCOMPARE(a->Liaison, QStringLiteral("B"));
        QVERIFY(a->IdLien.startsWith(QLatin1Char('{')));
        auto bOps = readOperations(m_b);
        const TKXOperation *b = withLink(bOps, a->IdLien);
        QVERIFY(b);
        QCOMPARE(b->Credit.text(), QStringLiteral("45,30"));
        QVERIFY(b->Debit.isEmpty());
        QCOMPARE(b->Type, QStringLiteral("Traspasos"));
        QCOMPARE(b->Tiers, QStringLiteral("A"));
        QCOMPARE(b->Liaison, QStringLiteral("A"));
        QCOMPARE(b->Notes, QStringLiteral("Ahorro"));
        QCOMPARE(storedBalance(m_b), QStringLiteral("545,30 €"));
        // After the entry the link choice is gone and the fields are free again.
        QVERIFY(f->ComboLiaison->currentText().isEmpty());
        QVERIFY(f->ComboType->isEnabled() && f->ComboTier->isEnabled());
        CloseFormEdit();

        // Changing the amount here changes it there.
        const QString id = a->IdLien;
        modify(w.get(), a, [](TFormEdit *e) {
            QCOMPARE(e->ComboLiaison->currentText(), QStringLiteral("B"));
            QVERIFY(!e->ComboLiaison->isEnabled());
            QVERIFY(e->btnSupRel->isEnabled());
            QVERIFY(!e->ComboType->isEnabled() && !e->ComboTier->isEnabled());
            e->EditMontantF->setText(QStringLiteral("50,00"));
            e->ButtonValider->click();
        });
        QCOMPARE(a->Debit.text(), QStringLiteral("50,00"));
        QCOMPARE(a->IdLien, id);
        bOps = readOperations(m_b);
        QCOMPARE(withLink(bOps, id)->Credit.text(), QStringLiteral("50,00"));
        QCOMPARE(storedBalance(m_b), QStringLiteral("550,00 €"));

        // Deleting here, answering Yes twice, deletes it there.
        w->SelectOperationRow(a);
        ui.askYesNoAnswers = {true, true};
        w->Action(QStringLiteral("RecordDelete"))->trigger();
        QCOMPARE(ui.boxes.size(), 2);
        QCOMPARE(ui.boxes[0].caption, QStringLiteral("Eliminar apunte"));
        QCOMPARE(ui.boxes[0].text, QStringLiteral("¿Está seguro(a) de querer eliminar el apunte?"));
        QCOMPARE(ui.boxes[0].detail, QStringLiteral("B del 15/06/2024"));
        QCOMPARE(ui.boxes[1].caption, QStringLiteral("Suprimir relación"));
        QCOMPARE(ui.boxes[1].text, QStringLiteral("El registro está relacionado con un registro de la cuenta  B"));
        QCOMPARE(ui.boxes[1].detail, QStringLiteral("¿Desea eliminar el registro relacionado en dicha cuenta también?"));
        QVERIFY(!findOp(QStringLiteral("B")));
        QVERIFY(!withLink(readOperations(m_b), id));
        QCOMPARE(storedBalance(m_b), QStringLiteral("500,00 €"));
    }

    void transferDeleteKeepsCounterpartUnlinked()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        f->EditMontantF->setText(QStringLiteral("10,00"));
        chooseLinked(f, QStringLiteral("B"));
        f->ButtonValider->click();
        const QString id = lastAdded()->IdLien;
        CloseFormEdit();
        w->SelectOperationRow(lastAdded());
        ui.askYesNoAnswers = {true, false};
        w->Action(QStringLiteral("RecordDelete"))->trigger();
        QVERIFY(!findOp(QStringLiteral("B")));
        // The counterpart stays there, without its link.
        const auto bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->IdLien.isEmpty() && bOps[1]->Liaison.isEmpty());
        QCOMPARE(bOps[1]->Credit.text(), QStringLiteral("10,00"));
    }

    void transferRemovedInModifyUnlinksThere()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        f->EditMontantF->setText(QStringLiteral("10,00"));
        chooseLinked(f, QStringLiteral("B"));
        f->ButtonValider->click();
        TKXOperation *a = lastAdded();
        const QString id = a->IdLien;
        CloseFormEdit();
        ui.askYesNoAnswer = true;
        modify(w.get(), a, [](TFormEdit *e) {
            e->SC_SuppLiaisonClick();
            QVERIFY(e->ComboLiaison->currentText().isEmpty());
            QVERIFY(!e->btnSupRel->isEnabled());
            e->ButtonValider->click();
        });
        QCOMPARE(ui.boxes.last().caption, QStringLiteral("Suprimir relación"));
        QCOMPARE(ui.boxes.last().text, QStringLiteral("¿Eliminar la relación con la cuenta B?"));
        QVERIFY(a->Liaison.isEmpty() && a->IdLien.isEmpty());
        const auto bOps = readOperations(m_b);
        QCOMPARE(int(bOps.size()), 2);
        QVERIFY(bOps[1]->IdLien.isEmpty());
    }

    void transferToReadOnlyAccount()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        const QByteArray bBefore = ReadAll(m_b);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        // Read-only when chosen: told, and the choice is undone.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner));
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(ui.lastText().startsWith(QStringLiteral("El archivo <B.qzf> está en modo solo lectura,")));
        QVERIFY(f->ComboLiaison->currentText().isEmpty());
        QVERIFY(f->ComboTier->isEnabled());

        // Read-only by the time OK is pressed: told, and no link without its counterpart.
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(f->ComboLiaison->currentText(), QStringLiteral("B"));
        QVERIFY(QFile::setPermissions(m_b, QFileDevice::ReadOwner));
        ui.boxes.clear();
        f->EditMontantF->setText(QStringLiteral("45,30"));
        f->ButtonValider->click();
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(ui.lastText().contains(QStringLiteral("modo solo lectura")));
        TKXOperation *a = lastAdded();
        QCOMPARE(a->Debit.text(), QStringLiteral("45,30"));
        QCOMPARE(a->Type, QStringLiteral("Traspasos"));
        QVERIFY(a->Liaison.isEmpty());
        QVERIFY(a->IdLien.isEmpty());
        QCOMPARE(ReadAll(m_b), bBefore);
    }

    void transferToUnreadableOrProtectedAccount()
    {
        ScriptedUi ui;
        writeAccount(m_b, {{"01/01/2024", "Nómina", "", "500,00", "Ingreso"}}, QStringLiteral("clave"));
        auto w = openA();
        QVERIFY(w);
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        // Its password is asked; a wrong one refuses the account.
        ui.passwords = {QStringLiteral("mala"), QStringLiteral("mala"), QStringLiteral("mala")};
        chooseLinked(f, QStringLiteral("B"));
        QVERIFY(f->ComboLiaison->currentText().isEmpty());
        ui.passwords = {QStringLiteral("clave")};
        chooseLinked(f, QStringLiteral("B"));
        QCOMPARE(f->ComboLiaison->currentText(), QStringLiteral("B"));
        // The file is spoilt before OK: told, and the operation is stored without link.
        WriteAll(m_b, "<VLK_KX_V5><COMPTEDATA>");
        ui.boxes.clear();
        f->EditMontantF->setText(QStringLiteral("5,00"));
        f->ButtonValider->click();
        QCOMPARE(ui.lastText(), QStringLiteral("Impossible d'ajouter l'enregistrement dans le compte lié"));
        QVERIFY(lastAdded()->Liaison.isEmpty());
        QCOMPARE(ReadAll(m_b), QByteArray("<VLK_KX_V5><COMPTEDATA>"));
    }

    void hostileNamesFromTheFile()
    {
        ScriptedUi ui;
        // A linked account and an attachment that name paths outside the data folder.
        const QString outsideAccount = QDir(m_folders->dataFolder()).filePath(QStringLiteral("../x.qzf"));
        writeAccount(outsideAccount, {{"01/01/2024", "Otra", "", "1,00", "Ingreso"}});
        const QString outsideFile = QDir::cleanPath(m_folders->dataFolder() + QStringLiteral("/../y"));
        WriteAll(outsideFile, "keep");
        Op hostile{"12/06/2024", "Raro", "3,00", ""};
        hostile.liaison = QStringLiteral("../x");
        hostile.idLien = QStringLiteral("{ID}");
        hostile.attachment = QStringLiteral("../../y");
        writeAccount(m_a, {{"01/06/2024", "Empresa", "", "1000,00", "Ingreso"}, hostile});
        const QByteArray xBefore = ReadAll(outsideAccount);
        auto w = openA();
        QVERIFY(w);
        TKXOperation *op = findOp(QStringLiteral("Raro"));
        QVERIFY(op);
        // Modify: no link offered, the attachment removed deletes nothing outside.
        modify(w.get(), op, [&ui](TFormEdit *e) {
            QVERIFY(e->ComboLiaison->currentText().isEmpty());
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
        QVERIFY(op->Liaison.isEmpty());
        // Delete: no question about a link, nothing written outside.
        op->Liaison = QStringLiteral("../x");
        op->IdLien = QStringLiteral("{ID}");
        w->SelectOperationRow(op);
        ui.boxes.clear();
        ui.askYesNoAnswers = {true};
        w->Action(QStringLiteral("RecordDelete"))->trigger();
        QCOMPARE(ui.boxes.size(), 1);
        QVERIFY(!findOp(QStringLiteral("Raro")));
        QCOMPARE(ReadAll(outsideAccount), xBefore);
        // The editor never offers such a name.
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        QVERIFY(!f->LinkedAccountNames().contains(QStringLiteral("../x")));
    }

    void attachments()
    {
        ScriptedUi ui;
        QTemporaryDir docs;
        const QString doc = docs.filePath(QStringLiteral("factura.pdf"));
        WriteAll(doc, "%PDF");
        TFormEdit::ChooseAttachmentFile = [doc](QWidget *) { return doc; };
        auto w = openA();
        QVERIFY(w);
        const QString folder = w->AttachmentsFolder;
        TFormEdit *f = startAdding(w.get());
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
        QVERIFY(lastAdded()->Attachment.isEmpty());
        QCOMPARE(QDir(folder).entryList(QDir::Files).size(), 0);
        // Chosen and OK: copied under the time stamp, the original untouched.
        f->btnAdjuntarClick();
        f->EditMontantF->setText(QStringLiteral("2,00"));
        f->ButtonValider->click();
        const QString stored = lastAdded()->Attachment;
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}-factura\\.pdf$")).match(stored).hasMatch());
        QCOMPARE(ReadAll(QDir(folder).filePath(stored)), QByteArray("%PDF"));
        QVERIFY(QFileInfo::exists(doc));
        QVERIFY(!f->btnClip->isVisibleTo(f)); // ready for the next entry
        CloseFormEdit();
        // Modify: the clip shows the stored one; "Eliminar" and OK delete its file.
        TKXOperation *op = lastAdded();
        modify(w.get(), op, [](TFormEdit *e) {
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
        w->Settings.Ok_ModifAlert = true;
        for (const char *name : {"RecordAdd", "RecordModify", "RecordDelete", "RecordDuplicate", "RecordPoint",
                                 "RecordUnpoint", "RecordDetails"})
            QVERIFY2(w->Action(QString::fromLatin1(name))->isVisible(), name);
        QVERIFY(w->PageWidget(TabCompte)->findChild<QPushButton *>(QStringLiteral("btnCompteAjouter")));

        // Point: mark and today's statement date, no question.
        TKXOperation *luz = findOp(QStringLiteral("Luz"));
        w->SelectOperationRow(luz);
        w->Action(QStringLiteral("RecordPoint"))->trigger();
        QCOMPARE(luz->P, QStringLiteral("P"));
        QCOMPARE(luz->DateP, QStringLiteral("15/06/2024"));
        QVERIFY(ui.boxes.isEmpty());
        QVERIFY(AccountModified);
        QCOMPARE(w->CurrentOperation(), luz);
        // Unpoint a reconciled one: the warning; No keeps it.
        TKXOperation *renfe = findOp(QStringLiteral("Renfe"));
        w->SelectOperationRow(renfe);
        ui.answers = {mrNo};
        w->Action(QStringLiteral("RecordUnpoint"))->trigger();
        QCOMPARE(ui.lastText(), QStringLiteral("Esta operación ha sido punteada por VLK Talvera\n¿está seguro(a) de querer continuar?"));
        QCOMPARE(renfe->P, QStringLiteral("R"));
        ui.answers = {mrYes};
        w->Action(QStringLiteral("RecordUnpoint"))->trigger();
        QVERIFY(renfe->P.isEmpty() && renfe->DateP.isEmpty());

        // Modify a reconciled one: its own wording; with the option off nothing is asked.
        renfe->P = QStringLiteral("R");
        ui.boxes.clear();
        ui.answers = {mrNo};
        modify(w.get(), renfe, [](TFormEdit *) { QFAIL("the editor must not open"); });
        QCOMPARE(ui.lastText(), QStringLiteral("Esta operación ha sido punteada por VLK Talvera.\n¿Esta seguro de querer continuar?"));
        w->Settings.Ok_ModifAlert = false;
        ui.boxes.clear();
        modify(w.get(), renfe, [](TFormEdit *e) { e->reject(); });
        QVERIFY(ui.boxes.isEmpty());
        // A double click on a row modifies it.
        bool opened = false;
        QTimer::singleShot(0, this, [&opened] {
            if (TFormEdit *e = ShownFormEdit()) {
                opened = e->EditMode == 1;
                e->reject();
            }
        });
        emit w->RegisterView()->doubleClicked(w->RegisterModel()->index(w->RegisterModel()->rowOf(renfe), 2));
        QVERIFY(opened);

        // Duplicate: a copy without mark; the selection stays.
        const int count = DataObject->Operations.count();
        w->SelectOperationRow(renfe);
        w->Action(QStringLiteral("RecordDuplicate"))->trigger();
        QCOMPARE(DataObject->Operations.count(), count + 1);
        QCOMPARE(w->CurrentOperation(), renfe);
        TKXOperation *copy = nullptr;
        for (TKXOperation *o : DataObject->Operations)
            if (o->Tiers == QLatin1String("Renfe") && o != renfe)
                copy = o;
        QVERIFY(copy);
        QVERIFY(copy->P.isEmpty());

        // Delete: No changes nothing; the Delete key asks too.
        w->SelectOperationRow(copy);
        ui.boxes.clear();
        ui.askYesNoAnswers = {false};
        QTest::keyClick(w->RegisterView(), Qt::Key_Delete);
        QCOMPARE(ui.boxes.size(), 1);
        QCOMPARE(ui.boxes[0].detail, QStringLiteral("Renfe del 12/06/2024"));
        QCOMPARE(DataObject->Operations.count(), count + 1);
        ui.askYesNoAnswers = {true};
        QTest::keyClick(w->RegisterView(), Qt::Key_Delete);
        QCOMPARE(DataObject->Operations.count(), count);
        QVERIFY(w->CurrentOperation());

        // Details: the point date changed there is the operation's.
        AccountModified = false;
        TInforecord details(renfe, w.get());
        QCOMPARE(details.LabelTiers->text(), QStringLiteral("Renfe"));
        QCOMPARE(details.LabelDebit->text(), QStringLiteral("30,00"));
        QVERIFY(!details.CustomButtonPrint->isVisibleTo(&details));
        details.EditDateP->setText(QStringLiteral("20/03/2024"));
        details.ApplyPointDate();
        QCOMPARE(renfe->DateP, QStringLiteral("20/03/2024"));
        QVERIFY(AccountModified);
    }

    void modifyOpeningOperation()
    {
        ScriptedUi ui;
        writeAccount(m_a, {{"01/06/2024", kCreationPayee, "", "1000,00", "Ingreso"}});
        auto w = openA();
        QVERIFY(w);
        TKXOperation *opening = findOp(kCreationPayee);
        QVERIFY(opening);
        DataObject->User.SoldeInitial = QStringLiteral("1000,00");
        DataObject->User.DateCreation = QStringLiteral("01/06/2024");
        // No: nothing changes and the window stays for another try.
        ui.answers = {mrNo};
        bool stayed = false;
        modify(w.get(), opening, [&stayed](TFormEdit *e) {
            QVERIFY(!e->ComboTier->isEnabled());
            e->EditMontantF->setText(QStringLiteral("1200,00"));
            e->ButtonValider->click();
            stayed = e->isVisible();
        });
        QVERIFY(stayed);
        QCOMPARE(ui.lastText(), QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va a modificar el "
                                               "saldo inicial\n\n¿Desea continuar?"));
        QCOMPARE(opening->Credit.text(), QStringLiteral("1000,00"));
        QCOMPARE(DataObject->User.SoldeInitial, QStringLiteral("1000,00"));
        // Yes: the opening balance follows.
        ui.answers = {mrYes};
        modify(w.get(), opening, [](TFormEdit *e) {
            e->EditMontantF->setText(QStringLiteral("1200,00"));
            e->ButtonValider->click();
        });
        QCOMPARE(opening->Credit.text(), QStringLiteral("1200,00"));
        QCOMPARE(DataObject->User.SoldeInitial, QStringLiteral("1200,00"));
    }

    void splitWithoutDialogAndUndo()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        TFormEdit::SplitDialog = nullptr; // as before the split window is wired
        TFormEdit *f = startAdding(w.get());
        QVERIFY(f);
        // Without the split window its command is not offered. The
        // payee dialog and the types page are, through the main window.
        QVERIFY(!f->ButtonVentiler->isVisibleTo(f));
        QVERIFY(f->ButtonMemoTier->isVisibleTo(f));
        QVERIFY(f->SpeedB_Type->isVisibleTo(f));
        CloseFormEdit();
        // Once it is, the amount checks come first, and the lines are stored when they fit.
        TFormEdit::SplitDialog = [](QWidget *, QList<TVentileLine> &lines, Money) {
            lines = {TVentileLine{QStringLiteral("Ocio"), QStringLiteral("Cine"), QStringLiteral("60,00")},
                     TVentileLine{QStringLiteral("Hogar"), QString(), QStringLiteral("50,00")}};
            return true;
        };
        f = startAdding(w.get());
        QVERIFY(f->ButtonVentiler->isVisibleTo(f));
        f->ButtonVentilerClick();
        QCOMPARE(ui.lastText(), QStringLiteral("Debe introducir un importe antes."));
        f->EditMontantF->setText(QStringLiteral("0,00"));
        f->ButtonVentilerClick();
        QCOMPARE(ui.lastText(), QStringLiteral("Debe introducir un importe superior a 0."));
        f->EditMontantF->setText(QStringLiteral("100,00"));
        f->ButtonVentilerClick();
        QCOMPARE(f->ComboCat->currentText(), kSplitCategory);
        QVERIFY(!f->ComboCat->isEnabled() && f->ButtonDeventiler->isEnabled());
        ui.boxes.clear();
        f->ButtonValider->click();
        QCOMPARE(ui.lastText(), QStringLiteral("El importe desglosado de esta operación [110,00] es superior al "
                                               "importe total [100,00]\neste registro se registrará sin dsglose."));
        QVERIFY(lastAdded()->Cat.isEmpty());
        QVERIFY(lastAdded()->Ventile.isEmpty());
        // Undone: the category is emptied and free again.
        f->EditMontantF->setText(QStringLiteral("200,00"));
        f->ButtonVentilerClick();
        f->ButtonDeventilerClick();
        QVERIFY(f->ComboCat->currentText().isEmpty() && f->ComboCat->isEnabled());
    }

    void editorClosedByOtherCommands()
    {
        ScriptedUi ui;
        auto w = openA();
        QVERIFY(w);
        QVERIFY(startAdding(w.get()));
        w->SelectOperationRow(findOp(QStringLiteral("Mercado")));
        w->Action(QStringLiteral("RecordPoint"))->trigger();
        QVERIFY(!ShownFormEdit());
        QVERIFY(!w->FormEditShown);
        QVERIFY(startAdding(w.get()));
        w->CloseAccount();
        QVERIFY(!ShownFormEdit());
    }
};

QTEST_MAIN(TestEditor)
#include "tst_operationeditor.moc"
