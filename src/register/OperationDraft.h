#pragma once

// The operation being typed in the operation editor, free of widgets: what its
// fields hold, the checks made when it is saved (with the messages they give),
// the Operation built from it and the counterpart written into the file of a
// linked account. A new operation and a modified one go through the same steps.

#include "model/Account.h"
#include "register/OperationEntry.h"

#include <QList>
#include <QString>
#include <QStringList>

class AccountEdit;
class AccountHolder;

class OperationDraft
{
public:
    // The texts of the editor's fields when OK is pressed.
    struct Fields
    {
        QString date;            // a complete date, or empty when none was typed
        QString valueDate;       // a complete date; empty: the date
        QString amount;          // the amount field as typed
        bool income = false;     // the income direction is checked
        QString type;            // the type list's text
        bool typeLocked = false; // the type list is locked by a link: the type is "Traspasos"
        bool chequeShown = false;
        QString cheque;          // the cheque number field
        QString payee;
        QString category;
        QString subcategory;
        QString note;
        int markRow = 0;         // the row of the mark list
        QString linkedAccount;   // the account chosen in the transfer list; empty: none
    };

    // The field a refused save goes back to.
    enum class Field { None, Date, Amount };

    // What a save did.
    struct Outcome
    {
        bool saved = false;
        Field focus = Field::None;  // when refused, the field to mend
        bool clearAmount = false;   // when refused, the amount field is emptied
        QString valueDate;          // the value date taken once the dates passed (the date when none was typed)
        Operation *operation = nullptr; // the operation added or modified
    };

    // The operation belongs to the open account of `session`. Linked accounts
    // are looked for in `dataFolder` and attachments kept in
    // `attachmentsFolder`; either, when empty, is taken beside the open
    // account's file ("Adjuntos" for the attachments). `idPrec` is the number
    // of digits of a cheque number.
    OperationDraft(AccountHolder &session, const QString &dataFolder, const QString &attachmentsFolder, int idPrec);

    // A new operation: no split lines, no link, no attachment.
    void startNew();
    // The modification of `op`: its split lines and attachment. Its link
    // stands when its account's file is there and the link has an id; a link
    // name that is no plain file name is said and taken as no link. Returns
    // whether the link stands.
    bool startModifying(Operation *op);
    // Forgets the operation and what was typed for it (the editor is closed).
    void clear();

    bool isModifying() const { return m_modifying; }
    // The operation being modified; null for a new one.
    Operation *operation() const { return m_operation; }
    // The link the modified operation had (empty when none stands).
    QString originalLinkedAccount() const { return m_linkedAccount; }
    QString originalLinkId() const { return m_linkId; }

    const QList<SplitLine> &splitLines() const { return m_splitLines; }
    void setSplitLines(const QList<SplitLine> &lines) { m_splitLines = lines; }
    OperationEntry::AttachmentEdit &attachment() { return m_attachment; }
    const OperationEntry::AttachmentEdit &attachment() const { return m_attachment; }

    // Checks the fields and stores the operation: a new one is appended to
    // the account, a modified one changed in place; the counterpart in the
    // linked account is added, changed or unlinked; the attachment is copied
    // or deleted. A pointed operation without a point date takes
    // `pointingDate`. Every refusal and failure is told through the user
    // prompts. Refused, nothing is changed.
    // `edit` is an edit of the open account: it selects the operation saved,
    // and is discarded when the save is refused.
    Outcome save(AccountEdit &edit, const Fields &fields, const QString &pointingDate);

    // Whether `name` may be chosen as the linked account: a plain name whose
    // file is in the data folder, may be written and, when it has a password
    // other than the one typed for the open account, had it typed.
    bool canLink(const QString &name) const;

    QString dataFolder() const;
    QString attachmentsFolder() const;

    // The accounts of `names` a transfer may go to: not the open account
    // itself (case aside), plain file names whose file is in `dataFolder`,
    // each once, in the order given.
    static QStringList linkableAccounts(const QStringList &names, const QString &accountFile,
                                        const QString &dataFolder);

private:
    // The steps of save(), the new operation appended to `account`.
    Outcome store(Account &account, const Fields &fields, const QString &pointingDate);
    // Asks before a transfer to an account of another currency (the amount is
    // copied unconverted); false when the user goes back to the form.
    bool confirmTransferCurrency(const QString &linkedName) const;
    // The opening operation carries the opening balance and the creation
    // date: asked before they change; false when the user goes back.
    bool applyOpeningBalance(const Fields &fields, const QString &amountText);
    // Whether the split lines go with the operation; when they don't (with a
    // message when there is one) the split category is emptied.
    bool checkSplitTotal(QString &category, const QString &linkedAccount, Money amount) const;
    // The account file of a linked account, or empty when the name is no plain
    // file name or its file is not there.
    QString existingLinkedFile(const QString &name) const;
    struct Link
    {
        QString account;
        QString id;
    };
    // Adds the counterpart of a new operation; the link when it was written.
    Link addCounterpart(const Fields &fields, const QString &date, const QString &valueDate,
                        const QString &amountText, const QString &category) const;
    // Changes the counterpart of a modified operation, or unlinks it there when
    // the link was taken away; the link when it stands. It stands when the
    // counterpart was changed, and also when its file could not be changed
    // and was left as it was (read-only, a failed write): the counterpart
    // keeps its link there, so this side keeps its own. A missing file, a
    // file that can't be read and a counterpart that is gone drop it.
    Link changeCounterpart(const Fields &fields, const QString &date, const QString &valueDate,
                           const QString &amountText) const;

    AccountHolder &m_session;
    QString m_dataFolder;
    QString m_attachmentsFolder;
    int m_idPrec = 0;

    bool m_modifying = false;
    Operation *m_operation = nullptr;
    QString m_linkedAccount;
    QString m_linkId;
    QList<SplitLine> m_splitLines;
    OperationEntry::AttachmentEdit m_attachment;
};
