#pragma once

// The window in which the user adds or modifies one operation of the open account.

#include "Account.h"
#include "OperationEntry.h"
#include "DateEdit.h"
#include "AlignedEdit.h"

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
    explicit EditDateField(QWidget *parent = nullptr);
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
    explicit EditAmountField(QWidget *parent = nullptr);

protected:
    void focusOutEvent(QFocusEvent *e) override;
};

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
// mode it is modal for one operation.
class OperationEditor : public QDialog
{
    Q_OBJECT
public:
    OperationEditor(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                    const EditorDialogs &dialogs, QWidget *parent = nullptr);
    ~OperationEditor() override;

    // ---- State -------------------------------------------------------------------------
    int EditMode = 0;                          // 0 add, 1 modify
    Operation *EditedOperation = nullptr;   // modified; after an addition, the one added
    QList<SplitLine> SplitLines;
    QString LastType;
    QString LinkedAccount;                     // the transfer the modified operation had
    QString LinkId;
    OperationEntry::AttachmentEdit Attachment;

    // ---- Controls ------------------------------------------------------------------------
    EditDateField *EditDate = nullptr;
    EditDateField *EditDateValue = nullptr;
    QToolButton *Speed_D = nullptr;
    QToolButton *Speed_DValue = nullptr;
    EditAmountField *EditMontantF = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QRadioButton *chkIngreso = nullptr;
    QRadioButton *chkGasto = nullptr;
    QComboBox *ComboType = nullptr;
    QToolButton *SpeedB_Type = nullptr;
    QLabel *LabelCheck = nullptr;
    QLineEdit *EditCheck = nullptr;
    QComboBox *ComboTier = nullptr;
    QToolButton *ButtonMemoTier = nullptr;
    QComboBox *ComboCat = nullptr;
    QComboBox *ComboScat = nullptr;
    QPushButton *ButtonSplit = nullptr;
    QPushButton *ButtonDeventiler = nullptr;
    QLineEdit *EditNote = nullptr;
    QComboBox *ComboLinkedAccount = nullptr;
    QToolButton *btnSupRel = nullptr;
    QComboBox *ComboMarquage = nullptr;
    QPushButton *ButtonValider = nullptr;
    QPushButton *ButtonCancel = nullptr;
    QPushButton *CustomButtonHelp = nullptr;
    QPushButton *btnAdjuntar = nullptr;
    QToolButton *btnClip = nullptr;
    QMenu *mnuClip = nullptr;
    QAction *mnuOpenAtt = nullptr;
    QAction *mnuSaveAtt = nullptr;
    QAction *mnuDeleteAtt = nullptr;
    QLabel *LabelBalance = nullptr;

    // ---- Operations ----------------------------------------------------------------------
    bool IsIncome() const;
    static QString extractDigits(const QString &text) { return OperationEntry::extractDigits(text); }
    static QString removeDigits(const QString &text) { return OperationEntry::removeDigits(text); }
    void rememberType();
    void updateSplitState();
    void enableEntryFields();
    void updateValueDate();
    void nextChequeNumber();
    // The savings of OK; false when they refused (nothing was changed).
    bool saveNewOperation();
    // Asks before a transfer to an account of another currency (the amount is
    // copied unconverted); false when the user goes back to the form.
    bool confirmTransferCurrency(const QString &linkedName);
    // The type, payee, category and subcategory as typed before a linked
    // account was chosen (unset while no account is chosen).
    struct TypedFields
    {
        int type = -1;
        QString payee, category, subcategory;
    };
    std::optional<TypedFields> m_typedBeforeLink;
    bool saveModifiedOperation();
    bool checkSplitTotal(QString &category, const QString &linkedAccount, Money amount);
    void storeAttachment();
    void showAttachmentName(const QString &fileName);

    // Presets of the register commands.
    void SetDirection(bool income);        // checks a radio button and refills the types
    void selectTypeText(const QString &type);
    void selectLinkedAccount(const QString &name);
    // The dates of the entry; the value date is computed from this date on.
    void presetDates(const QString &date, const QString &valueDate);
    // The clip or the attach button, as the attachment stands.
    void updateAttachmentControls();
    // The type list of the checked direction again (after a type was added), `select` chosen.
    void refillTypes(const QString &select = QString());
    // The account names the linked-account combo offers (empty entry first).
    QStringList linkedAccountNames() const;

    // ---- Handlers ------------------------------------------------------------------------
    void buttonValiderClick();
    void buttonCancelClick();
    void buttonHelpClick();
    void editSplits();
    void buttonDeventilerClick();
    void chkIngresoClick();
    void comboTypeChange();
    void comboTypeExit();
    void comboTierChange();
    void comboTierExit();
    void comboCatClick();
    void comboCatExit();
    void comboScatEnter();
    void comboScatExit();
    void linkedAccountClicked();
    void linkedAccountChanged();
    void comboMarquageClick();
    void removeLink();
    void speedB_D1Click();
    void speed_DValueClick();
    void speedB_Calc1Click();
    void speedB_TypeClick();
    void memorizePayee();
    void btnAdjuntarClick();
    void btnClipClick();
    void mnuOpenAttClick();
    void mnuSaveAttClick();
    void mnuDeleteAttClick();

    // The file dialogs (tests replace them).
    static std::function<QString(QWidget *parent)> ChooseAttachmentFile;
    static std::function<QString(QWidget *parent, const QString &proposed)> ChooseSaveFile;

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
    EditorDialogs m_dialogs;
    void buildControls();
    void fillLinkedAccounts();
    void dateLeft(bool changed);
    void pickDate(EditDateField *field);
    void finish();
    QString dataFolder() const;
    QString attachmentsFolder() const;
    QString mainBalanceText() const;
    bool linkChosen() const;

    AccountSession &m_session;
    const Workspace &m_workspace;
    RegisterNavigator &m_navigator;
    bool m_finished = false;
    QString m_categoryOnEnter;   // the category when its field took the focus
    bool m_closing = false;
    QString m_lastValueDateBase; // the date the value date was last computed from
};

