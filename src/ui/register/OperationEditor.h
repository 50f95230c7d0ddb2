#pragma once

// The window in which the user adds or modifies one operation of the open account.

#include "model/Account.h"
#include "register/OperationDraft.h"
#include "register/OperationEntry.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/AlignedEdit.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QToolButton;
class AccountSession;
class RegisterNavigator;
struct Workspace;

// A date field of the operation editor: besides the date entry of every date
// field, the keypad's "+" and "-" step a complete date by a day, and it tells
// when its date changed by a key and when it is left.
class EditDateField : public AlignedDateEdit
{
    Q_OBJECT
public:
    explicit EditDateField(UserPrompts &prompts, QWidget *parent = nullptr);
    // Steps the date by `days` when the field holds a complete valid date.
    bool stepDays(int days);

signals:
    // Ctrl+"." or a keypad step changed the date.
    void changedByKey();
    // The field was left; `changed` tells whether leaving rewrote its text
    // (completed or emptied), `typed` is the text before.
    void left(bool changed, const QString &typed);

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
};

// The amount field: the amount key filter without sign, two decimals when
// left, and a text that is not a number becomes "0,00".
class EditAmountField : public AlignedEdit
{
    Q_OBJECT
public:
    explicit EditAmountField(UserPrompts &prompts, QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *e) override;
};

// A category or subcategory list of the entry windows (the editor and the
// split line): editable, names of at most 30 characters, nothing added to the
// list by typing, `width` characters wide.
QComboBox *newCategoryCombo(const QString &objectName, int width, QWidget *parent);

// The values the payee dialog edits when the editor memorises a payee.
struct PayeeMemo
{
    bool Memorize = true;   // "Memorizar esta operación"
    QString Category;
    QString Subcategory;
    QString Amount;
    QString Note;
};

// What other windows lend the editor: the split window, which edits the lines
// of an amount (true on OK), and the payee dialog in its "Memorizar esta
// operación" form, which edits the payee's contact fields and the memo (true
// on OK). A command whose window is not given is not offered.
struct EditorDialogs
{
    std::function<bool(QWidget *parent, QList<SplitLine> &lines, Money total)> split;
    std::function<bool(QWidget *parent, Payee &payee, PayeeMemo &memo)> payee;
};

// The window in which the user types one operation of the open account: in
// add mode it is modeless and stays open for entry after entry, in modify
// mode it is modal for one operation. It shows an OperationDraft, which checks
// and stores what was typed; after a save it tells the session.
class OperationEditor : public QDialog
{
    Q_OBJECT
public:
    OperationEditor(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                    const EditorDialogs &dialogs, QWidget *parent = nullptr);
    ~OperationEditor() override;

    // Shows the window for new operations: today's date, an expense, the
    // cheque number after the account's last.
    void showForNew();
    // Runs the window modally on `op`; returns its result.
    int execForChange(Operation *op);

    bool isModifying() const { return m_draft.isModifying(); }
    const OperationDraft &draft() const { return m_draft; }
    // A type added while the editor is open (the "+" button or the types
    // page): the editor goes to its direction and takes it, with its value date.
    void takeAddedType(const QString &name);

    // How the editor asks for files; both run a file dialog until others are
    // given. The document to attach (empty: none):
    using AttachmentChooser = std::function<QString(QWidget *parent)>;
    void setAttachmentChooser(AttachmentChooser chooser) { m_chooseAttachment = std::move(chooser); }
    // Where "Guardar como..." copies the attached document, `proposed` its name (empty: nowhere):
    using SaveTargetChooser = std::function<QString(QWidget *parent, const QString &proposed)>;
    void setSaveTargetChooser(SaveTargetChooser chooser) { m_chooseSaveTarget = std::move(chooser); }

signals:
    // The editor was shown, or it was closed or freed.
    void shownChanged(bool shown);
    // A sound file to play (the operation was stored).
    void soundRequested(const QString &path);
    // An operation was added: the record count changed.
    void operationAdded();
    // The add-type button was clicked.
    void addTypeRequested();

protected:
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectControls();
    QString dataFolder() const { return m_draft.dataFolder(); }
    QString attachmentsFolder() const { return m_draft.attachmentsFolder(); }
    QString balanceText() const;
    // The account names the linked-account list offers.
    QStringList linkedAccountNames() const;
    void fillLinkedAccounts();
    void finish();

    // Presets.
    bool isIncome() const;
    // Checks a radio button and refills the types; the value date stays.
    void setDirection(bool income);
    // The user chose a direction: its types, the first one chosen, with its value date.
    void directionChosen();
    // The type list of the checked direction again, `select` chosen (else the first).
    void refillTypes(const QString &select = QString());
    void selectTypeText(const QString &type);
    void selectLinkedAccount(const QString &name);
    // The dates of the entry; the value date is computed from this date on.
    void presetDates(const QString &date, const QString &valueDate);

    // Dates, amount, type.
    void dateLeft(bool changed);
    void updateValueDate();
    void pickDate(EditDateField *field);
    void calculateAmount();
    void typeChanged();
    void typeLeft();
    void rememberType();
    void nextChequeNumber();

    // Payee, categories, split.
    void payeeChanged();
    void payeeLeft();
    void categoryChosen();
    void categoryLeft();
    void subcategoryEntered();
    void subcategoryLeft();
    void updateSplitState();
    // Type, payee, categories and the split command enabled or not.
    void setEntryFieldsEnabled(bool enabled);
    void enableEntryFields();
    void editSplits();
    void undoSplit();
    void memorizePayee();

    // Linked account and mark.
    bool linkChosen() const;
    void linkedAccountChosen();
    void linkedAccountChanged();
    void removeLink();
    void markChosen();

    // Attachment.
    void updateAttachmentControls();
    void showAttachmentName(const QString &fileName);
    void attachDocument();
    void showAttachmentMenu();
    void openAttachment();
    void saveAttachmentAs();
    void removeAttachment();

    // OK and the save.
    void okClicked();
    OperationDraft::Fields typedFields() const;
    // Saves the draft; false when it was refused (nothing was changed).
    bool save();
    // Ready for the next entry: date, value date, direction and type stay.
    void clearForNextEntry();
    void showHelp();

    EditorDialogs m_dialogs;
    AttachmentChooser m_chooseAttachment;
    SaveTargetChooser m_chooseSaveTarget;
    AccountSession &m_session;
    const Workspace &m_workspace;
    RegisterNavigator &m_navigator;
    OperationDraft m_draft;
    bool m_finished = false;
    QString m_categoryOnEnter;   // the category when its field took the focus
    bool m_closing = false;
    QString m_lastValueDateBase; // the date the value date was last computed from
    QString m_lastType;          // the type when the type list was last left
    // The type, payee, category and subcategory as typed before a linked
    // account was chosen (unset while no account is chosen).
    struct TypedFields
    {
        QString type; // empty: none was chosen
        QString payee, category, subcategory;
    };
    std::optional<TypedFields> m_typedBeforeLink;

    // ---- Controls ------------------------------------------------------------------------
    EditDateField *m_dateEdit = nullptr;
    EditDateField *m_valueDateEdit = nullptr;
    QToolButton *m_dateButton = nullptr;
    QToolButton *m_valueDateButton = nullptr;
    EditAmountField *m_amountEdit = nullptr;
    QToolButton *m_calculatorButton = nullptr;
    QRadioButton *m_incomeRadio = nullptr;
    QRadioButton *m_expenseRadio = nullptr;
    QComboBox *m_typeCombo = nullptr;
    QToolButton *m_addTypeButton = nullptr;
    QLabel *m_chequeLabel = nullptr;
    QLineEdit *m_chequeEdit = nullptr;
    QComboBox *m_payeeCombo = nullptr;
    QToolButton *m_memorizePayeeButton = nullptr;
    QComboBox *m_categoryCombo = nullptr;
    QComboBox *m_subcategoryCombo = nullptr;
    QPushButton *m_splitButton = nullptr;
    QPushButton *m_undoSplitButton = nullptr;
    QLineEdit *m_noteEdit = nullptr;
    QComboBox *m_linkedAccountCombo = nullptr;
    QToolButton *m_removeLinkButton = nullptr;
    QComboBox *m_markCombo = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_attachButton = nullptr;
    QToolButton *m_clipButton = nullptr;
    QMenu *m_clipMenu = nullptr;
    QAction *m_openAttachmentAction = nullptr;
    QAction *m_saveAttachmentAction = nullptr;
    QAction *m_deleteAttachmentAction = nullptr;
    QLabel *m_balanceLabel = nullptr;
};
