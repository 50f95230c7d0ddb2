/*
 * Carries one operation from the entry dialog into the account, whether new or modified. A start
 * method resets the draft and, for a modification, loads the split lines, attachment and link;
 * save then checks the fields, asks the user what needs confirming, writes the counterpart in the
 * linked account and finally fills the operation. The link identifier joins the two sides of a
 * transfer, so what happened to the counterpart decides which link this side keeps. Everything
 * that can stop the save comes before the first write to the linked account.
 */
#include "register/OperationDraft.h"

#include "storage/AccountFile.h"
#include "model/AccountEdit.h"
#include "model/AccountHolder.h"
#include "accounts/Transfers.h"
#include "model/UserPrompts.h"
#include "model/Utils.h"

#include <QDir>
#include <QFileInfo>

using namespace OperationEntry;

// Empty folders are kept empty here; dataFolder() and attachmentsFolder() work out the default at
// each call.
OperationDraft::OperationDraft(AccountHolder &session, const QString &dataFolder, const QString &attachmentsFolder,
                               int idPrec)
    : m_session(session), m_dataFolder(dataFolder), m_attachmentsFolder(attachmentsFolder), m_idPrec(idPrec)
{
}

QString OperationDraft::dataFolder() const
{
    if (!m_dataFolder.isEmpty())
        return m_dataFolder;
    // By default the linked accounts are looked for beside the open account's file.
    return QFileInfo(m_session.fileName()).absolutePath();
}

QString OperationDraft::attachmentsFolder() const
{
    if (!m_attachmentsFolder.isEmpty())
        return m_attachmentsFolder;
    return QDir(dataFolder()).filePath(QStringLiteral("Adjuntos"));
}

void OperationDraft::startNew()
{
    clear();
}

// The operation must not be null and must outlive the draft's use of it, as save writes through
// the pointer. True means that its link can be followed; on false the draft holds no link, and
// saving then leaves the operation unlinked.
bool OperationDraft::startModifying(Operation *op)
{
    clear();
    m_modifying = true;
    m_operation = op;
    // A copy is edited, so giving up the entry leaves the operation's own lines alone.
    m_splitLines = op->Splits;
    m_attachment.Stored = op->Attachment;
    // An empty result for a non-empty name means that the name cannot serve as a file name; a
    // valid name whose file is absent is dealt with below, without a message.
    const QString linkFile = linkedAccountFile(dataFolder(), op->LinkedAccount);
    if (!op->LinkedAccount.isEmpty() && linkFile.isEmpty())
        m_session.prompts().showMessage(badFileNameMessage(op->LinkedAccount), mtWarning, mbOK); // taken as no link
    if (op->LinkedAccount.isEmpty() || linkFile.isEmpty() || !QFileInfo(linkFile).isFile() || op->LinkId.isEmpty())
        return false;
    // The account and its identifier are set together or not at all; later steps take the link as
    // standing only when both are filled.
    m_linkedAccount = op->LinkedAccount;
    m_linkId = op->LinkId;
    return true;
}

void OperationDraft::clear()
{
    m_modifying = false;
    m_operation = nullptr;
    m_linkedAccount.clear();
    m_linkId.clear();
    m_splitLines.clear();
    m_attachment.Reset();
}

// Gives one answer, an empty string, both for a name that makes no file path and for a file that
// is not there, so callers test only for empty.
QString OperationDraft::existingLinkedFile(const QString &name) const
{
    const QString file = linkedAccountFile(dataFolder(), name);
    return !file.isEmpty() && QFileInfo(file).isFile() ? file : QString();
}

bool OperationDraft::canLink(const QString &name) const
{
    const QString file = existingLinkedFile(name);
    // The existence test comes first, so the check on modifying is made only for a file that is
    // there. It is given the password last used in the session.
    return !file.isEmpty() && canModifyAccountFile(m_session.prompts(), file, m_session.lastPassword());
}

QStringList OperationDraft::linkableAccounts(const QStringList &names, const QString &accountFile,
                                             const QString &dataFolder)
{
    QStringList linkable;
    const QString self = OpenAccountName(accountFile);
    for (const QString &name : names) {
        // An account cannot be its own counterpart. The open account is recognised whatever the
        // letter case, while repeated names are dropped below only when written identically.
        if (name.compare(self, Qt::CaseInsensitive) == 0)
            continue;
        const QString file = linkedAccountFile(dataFolder, name);
        if (!file.isEmpty() && QFileInfo(file).isFile() && !linkable.contains(name))
            linkable.append(name);
    }
    return linkable;
}

// ---- Saving ----------------------------------------------------------------------------------------------

bool OperationDraft::confirmTransferCurrency(const QString &linkedName) const
{
    if (linkedName.isEmpty())
        return true;
    const QString file = existingLinkedFile(linkedName);
    // Nothing to ask without a file, because the counterpart step will not write one either.
    if (file.isEmpty())
        return true;
    // An empty question means that the two currencies call for no confirmation.
    const QString question =
        transferCurrencyQuestion(m_session.account().User.CurrencyString.text(), accountFileCurrency(file));
    return question.isEmpty()
           || m_session.prompts().showMessage(question, mtConfirmation, mbYes | mbNo, mrNo) == mrYes;
}

bool OperationDraft::applyOpeningBalance(const Fields &fields, const QString &amountText)
{
    // Only the operation recognised as the account's creation is tied to the opening balance; any
    // other passes without touching it.
    if (!isCreationOperation(fields.payee))
        return true;
    AccountDetails &user = m_session.account().User;
    const QString signedAmount = signedOpeningAmount(amountText, fields.income);
    const auto a = Money::parse(signedAmount);
    const auto b = Money::parse(user.OpeningBalance);
    // Compared as amounts when both read, so two spellings of the same value raise no question. If
    // either does not read, the texts themselves are compared.
    const bool sameBalance = a && b ? *a == *b : signedAmount == user.OpeningBalance;
    if (!sameBalance || fields.date != user.CreationDate.text()) {
        const int answer = m_session.prompts().showMessage(
            QStringLiteral("Atención: Modificar la operación <Creación de la cuenta> va a modificar el saldo "
                           "inicial\n\n¿Desea continuar?"),
            mtInformation, mbYes | mbNo, mrNo);
        // Refusing stops the whole save while the balance and date are still unchanged.
        if (answer != mrYes)
            return false;
    }
    // Also reached without a question, when the value is the same; the balance then just takes the
    // new spelling.
    user.OpeningBalance = signedAmount;
    user.CreationDate = fields.date;
    return true;
}

// True only when the split lines are to be stored with the operation. False does not stop the
// save: it covers both an ordinary category and lines that failed the check.
bool OperationDraft::checkSplitTotal(QString &category, const QString &linkedAccount, Money amount) const
{
    if (category != kSplitCategory)
        return false;
    const SplitCheckResult r = checkSplitLines(m_splitLines, amount, !linkedAccount.isEmpty());
    if (r.result == SplitCheck::Passed)
        return true;
    if (!r.message.isEmpty())
        m_session.prompts().showMessage(r.message, r.kind, mbOK);
    // With the lines refused, the split marker would stand for nothing, so the operation is saved
    // without a category.
    category.clear();
    return false;
}

OperationDraft::Link OperationDraft::addCounterpart(const Fields &fields, const QString &date,
                                                    const QString &valueDate, const QString &amountText,
                                                    const QString &category) const
{
    if (fields.linkedAccount.isEmpty())
        return {};
    const QString file = existingLinkedFile(fields.linkedAccount);
    if (file.isEmpty())
        return {};
    // The same identifier goes into the counterpart and, through the returned link, into this
    // operation; it is how either side finds the other later.
    const QString id = newGuidString();
    // The direction is turned round: money coming in here is an expense there, and the reverse.
    const LinkStatus status = addLinkedOperation(
        m_session.prompts(), m_session.fileName(), file, id, date, true, fields.income ? lkExpense : lkIncome, amountText,
        replaceReservedChars(fields.note), replaceReservedChars(fields.subcategory), replaceReservedChars(category),
        valueDate);
    if (status == LinkStatus::Done)
        return {fields.linkedAccount, id};
    if (status == LinkStatus::Unreadable)
        m_session.prompts().showMessage(QStringLiteral("No se ha podido añadir el registro en la cuenta vinculada"),
                                        mtError, mbOK);
    // The empty link makes this side be saved as an ordinary, unlinked operation.
    return {};
}

OperationDraft::Link OperationDraft::changeCounterpart(const Fields &fields, const QString &date,
                                                       const QString &valueDate, const QString &amountText) const
{
    // Only a link that startModifying accepted can be changed; an operation without one does not
    // gain a counterpart here.
    if (m_linkId.isEmpty() || m_linkedAccount.isEmpty())
        return {};
    // A counterpart that could not be changed but was left as it was (a
    // read-only file, or a write that failed and kept the old file) still
    // holds its link: this side keeps its own, so that the pair stays whole
    // and the next change of either side finds the other. The failure has
    // been told by the writer.
    const auto leftAsItWas = [](LinkStatus s) { return s == LinkStatus::ReadOnly || s == LinkStatus::WriteFailed; };
    const Link stood{m_linkedAccount, m_linkId};
    if (fields.linkedAccount.isEmpty()) {
        // The link was taken away: the counterpart stays there, unlinked.
        const QString file = existingLinkedFile(m_linkedAccount);
        if (file.isEmpty())
            return {};
        const LinkStatus status = deleteLinkedOperation(m_session.prompts(), m_session.fileName(), file, m_linkId, true);
        // The old link survives only if the other file could not be written; otherwise this side
        // lets go of it too.
        return leftAsItWas(status) ? stood : Link{};
    }
    const QString file = existingLinkedFile(fields.linkedAccount);
    if (file.isEmpty())
        return {};
    // Note, category and subcategory are not handed over, unlike when a counterpart is added; only
    // the dates, direction and amount are.
    const LinkStatus status = modifyLinkedOperation(m_session.prompts(), m_session.fileName(), file, m_linkId, date, true,
                                                     fields.income ? lkExpense : lkIncome, amountText, valueDate);
    if (status == LinkStatus::Done || leftAsItWas(status))
        return {fields.linkedAccount, m_linkId};
    return {};
}

// The edit is settled either way: the stored operation becomes the selection, or the edit is
// discarded when a check or an answer stopped the save.
OperationDraft::Outcome OperationDraft::save(AccountEdit &edit, const Fields &fields, const QString &pointingDate)
{
    const Outcome out = store(edit.account(), fields, pointingDate);
    if (out.saved)
        edit.select(out.operation);
    else
        edit.discard();
    return out;
}

OperationDraft::Outcome OperationDraft::store(Account &account, const Fields &fields, const QString &pointingDate)
{
    Outcome out;
    // A modification without its operation has nowhere to write, so the result goes back
    // untouched.
    if (m_modifying && !m_operation)
        return out;

    // 1. The dates.
    if (fields.date.isEmpty()) {
        m_session.prompts().showMessage(QStringLiteral("El formato de fecha --/--/---- es necesario"), mtWarning, mbOK);
        out.focus = Field::Date;
        return out;
    }
    const QString date = fields.date;
    // An empty value date takes the operation's date, and the result carries it back even if a
    // later check stops the save.
    const QString valueDate = fields.valueDate.isEmpty() ? date : fields.valueDate;
    out.valueDate = valueDate;

    // 2. Type and amount.
    const QString type =
        buildTypeText(fields.type, fields.typeLocked, fields.chequeShown, fields.cheque, m_idPrec);
    const auto amountText = storedAmountText(fields.amount);
    if (!amountText) {
        m_session.prompts().showMessage(
            m_modifying ? QStringLiteral("¡Introducción numérica incorrecta para un importe en Euros!")
                        : QStringLiteral("Introducción numérica incorrecta para el importe"),
            mtWarning, mbOK);
        out.focus = Field::Amount;
        // Only a new entry has its unreadable amount cleared; in a modification the text stays for
        // correction.
        out.clearAmount = !m_modifying;
        return out;
    }
    const Money amount = amountFieldValue(*amountText);

    // 3. The questions: another currency there, the opening balance here.
    const bool linkStood = !m_linkId.isEmpty() && !m_linkedAccount.isEmpty();
    // A modified operation without a standing link skips the question, since no counterpart will
    // be written for it.
    if ((!m_modifying || linkStood) && !confirmTransferCurrency(fields.linkedAccount))
        return out;
    // Last of the steps that can stop the save, because it already changes the account's opening
    // data when it succeeds.
    if (m_modifying && !applyOpeningBalance(fields, *amountText))
        return out;

    // 4. The split lines and the counterpart in the other account. A new
    // counterpart takes the category as the split check leaves it, so the
    // check comes first there; a modified one keeps its category.
    QString category = fields.category;
    bool splitOk = false;
    Link link;
    if (!m_modifying) {
        splitOk = checkSplitTotal(category, fields.linkedAccount, amount);
        link = addCounterpart(fields, date, valueDate, *amountText, category);
    } else {
        link = changeCounterpart(fields, date, valueDate, *amountText);
        splitOk = checkSplitTotal(category, fields.linkedAccount, amount);
    }

    // 5. The operation.
    std::unique_ptr<Operation> added;
    // For a new entry this is null until the operation is created just below.
    Operation *op = m_operation;
    if (!m_modifying) {
        added = std::make_unique<Operation>();
        op = added.get();
    }
    op->Date = date;
    op->DateValue = valueDate;
    op->Type = replaceReservedChars(type);
    op->Payee = replaceReservedChars(fields.payee);
    // Both sides are emptied before one is filled, so an expense of 50 turned into income does not
    // keep its 50 as a debit.
    op->Debit = QString();
    op->Credit = QString();
    (fields.income ? op->Credit : op->Debit) = *amountText;
    // Lines from an earlier split are dropped when the category is no longer the split marker or
    // the check failed.
    op->Splits = splitOk ? m_splitLines : QList<SplitLine>();
    op->Category = replaceReservedChars(category);
    op->Subcategory = replaceReservedChars(fields.subcategory);
    op->Notes = replaceReservedChars(fields.note);
    // Read before the mark changes. The pointing date is given only to an operation that had none,
    // so going from pointed to reconciled keeps the first date.
    const bool hadPointDate = !op->MarkDate.isEmpty();
    op->Mark = markCode(fields.markRow);
    if (!hadPointDate && !op->Mark.isEmpty())
        op->MarkDate = pointingDate;
    // Written even when empty, which is how a link that was taken away or lost disappears from
    // this side.
    op->LinkedAccount = link.account;
    op->LinkId = link.id;
    if (added)
        op = account.appendOperation(std::move(added));

    // 6. The attached document.
    const AttachmentResult r = storeAttachment(m_attachment, attachmentsFolder(), *op);
    // A failed copy is reported but does not undo the save: the operation and its counterpart are
    // already written.
    if (r.copyFailed)
        m_session.prompts().showError(QStringLiteral("No se ha podido copiar el archivo adjunto ") + r.failedName,
                                      r.error);

    out.saved = true;
    out.operation = op;
    return out;
}
