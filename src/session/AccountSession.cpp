#include "AccountSession.h"
#include "RegularFile.h"

#include "Account.h"
#include "AccountFile.h"
#include "Dates.h"
#include "ScheduleDates.h"
#include "UserPrompts.h"
#include "Utils.h"

#include <QDir>
#include <QFileInfo>

AccountSession::AccountSession(QObject *parent) : QObject(parent), m_account(std::make_unique<Account>()) {}

AccountSession::~AccountSession() = default;

QString AccountSession::backupFolder() const { return m_backupFolder; }
void AccountSession::setBackupFolder(const QString &folder) { m_backupFolder = folder; }

void AccountSession::showOpenError()
{
    ShowMessageKind(QStringLiteral("Impossible d'ouvrir le fichier."), mtError, mbOK);
    Account &a = account();
    a.clearOperations();
    a.clearSchedules();
    a.clearBudgets();
    emit cleared();
    emit readFailed();
    setFileName(QString());
    emit openFailed();
}

void AccountSession::buildBalanceAlerts(QString &text)
{
    Account &a = account();
    const AccountDetails &u = a.User;
    const QString statement = statementText ? statementText() : QString();
    const Money f = a.ComputeBalances(statement).Final;
    const auto d = Money::parse(u.DecouvertAutorise);
    const auto m = Money::parse(u.MontantMax);
    if (!d || !m)
        return; // left unchanged while the amounts are not numbers
    const QString sym = Money::currentCurrencySymbol();
    QString lines;
    if (u.AlerteDecAutorise && (f + *d).isNegative()) {
        lines += QStringLiteral("- El importe de descubierto autorizado (fijado a %1 %2) ha sido superado por %3 %4.")
                     .arg(d->toFixed(), sym, (f + *d).abs().toFixed(), sym);
        lines += QStringLiteral("\n\n");
    }
    if (u.AlerteMontantMax && f > *m) {
        lines += QStringLiteral("- El saldo máximo fijado a %1 %2 ha sido superado por %3 %4.")
                     .arg(m->toFixed(), sym, (f - *m).toFixed(), sym);
        lines += QStringLiteral("\n  Puede ahorrar o invertir.\n\n");
    }
    if (u.AlerteBudget && budgetAlertText)
        lines += budgetAlertText(u.AlerteBudgetDetail);
    if (!u.AlerteDecAutorise && !u.AlerteMontantMax && !u.AlerteBudget)
        text = QString();
    else
        text = lines.isEmpty() ? QStringLiteral("- No existe ninguna alerta.") : lines;
}

bool AccountSession::open(const QString &fileName, QString &alertText)
{
    alertText.clear();
    if (!QFileInfo::exists(fileName)) {
        Ui()->showError(QStringLiteral("El archivo no existe"), fileName);
        return false;
    }
    // A folder, a pipe or a device is no account (and reading a pipe would wait for ever).
    if (!isRegularFile(fileName)) {
        Ui()->showError(notRegularFileMessage(fileName), fileName);
        return false;
    }
    WaitCursor wait;

    Account &a = account();
    a.clearOperations();
    a.clearSchedules();
    a.clearBudgets();
    emit cleared();
    Ui()->progressBegin(QStringLiteral("Apertura de la cuenta en curso ..."),
                        {QStringLiteral("Lectura de vencimientos :"), QStringLiteral("Lectura de presupuestos :"),
                         QStringLiteral("Lectura de operaciones :")});
    struct ProgressGuard { ~ProgressGuard() { Ui()->progressEnd(); } } progressGuard;

    AccountDocument doc;
    if (!doc.load(fileName)) {
        showOpenError();
        return false;
    }
    AccountInfos infos;
    if (!doc.ReadInfos(infos)) {
        ShowMessageKind(QStringLiteral("Archivo no compatible con esta versión de ") + kProductName, mtWarning, mbOK);
        setFileName(QString());
        emit openFailed();
        return false;
    }
    if (!infos.Idc.trimmed().isEmpty() && infos.Idc != lastPassword()) {
        Ui()->progressEnd();
        if (!askPassword(QStringLiteral("Esta cuenta está protegida por contraseña"), infos.Idc)) {
            setFileName(QString());
            emit openFailed();
            return false;
        }
    }
    setLastPassword(infos.Idc);

    AccountDetails &u = a.User;
    const int ns = doc.scheduleCount(), nb = doc.budgetCount(), no = doc.operationCount();
    if (!doc.readPrivateData(u, infos.Crypt, infos.Version) || !doc.readSchedules(a.Schedules)) {
        showOpenError();
        return false;
    }
    Ui()->progressSet(0, ns, qMax(ns, 1));
    if (!doc.readBudgets(a.Budgets)) {
        showOpenError();
        return false;
    }
    Ui()->progressSet(1, nb, qMax(nb, 1));
    if (!doc.ReadOperations(a.Operations, &u)) {
        showOpenError();
        return false;
    }
    Ui()->progressSet(2, no, qMax(no, 1));

    u.Password = infos.Idc;
    u.Crypt = infos.Crypt;
    u.Group = infos.Group;
    Money::setCurrentCurrencySymbol(u.CurrencyString.text());

    // Inserts or lists the due occurrences; a bad schedule date is reported
    // there and ends only the walk, not the opening.
    const QString dueText = generateDueOperations(*this);
    emit loaded();
    QString balanceText;
    buildBalanceAlerts(balanceText);

    emit opened(fileName);
    setModified(false);

    if (balanceText == QLatin1String("- No existe ninguna alerta."))
        balanceText.clear();
    if (u.AlertSchedules && !dueText.isEmpty())
        balanceText = balanceText.isEmpty() ? dueText : balanceText + QStringLiteral("\n\n") + dueText;
    alertText = balanceText;
    return true;
}

bool AccountSession::write(const QString &fileName)
{
    if (isReadOnlyFile(fileName)) {
        ShowMessageKind(QStringLiteral("Imposible guardar la cuenta:\n\n")
                            + readOnlyFileMessage(QFileInfo(fileName).fileName()),
                        mtError, mbOK);
        return false;
    }
    const QByteArray document = buildAccountDocument(account(), isModified());
    QString error;
    if (!saveAccountDocument(document, fileName, &error)) {
        ShowMessageKind(QStringLiteral("Imposible guardar la cuenta:\n\n%1\n\n%2")
                            .arg(QDir::toNativeSeparators(fileName), error),
                        mtError, mbOK);
        return false;
    }
    const QString backup = backupFolder();
    if (!backup.isEmpty() && QFileInfo(backup).isDir()) {
        const QString target = QDir(backup).filePath(QFileInfo(fileName).fileName());
        if (QFileInfo(target).absoluteFilePath() != QFileInfo(fileName).absoluteFilePath()
            && !writeFileAtomically(target, document))
            ShowMessageKind(QStringLiteral("Impossible d'effectuer la sauvegarde automatique."), mtWarning, mbOK);
    }
    return true;
}
