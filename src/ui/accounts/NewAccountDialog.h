#pragma once

#include "AccountFiles.h"
#include "GroupCombo.h"
#include "OwnerBankEdits.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class DateEdit;
class ListBox;
class AlignedEdit;
struct Workspace;
class UserPrompts;

// "Crear una nueva cuenta": the name and folder of a new account, its creation
// date, opening balance, currency, group, limits, and the owner's and the
// bank's details, on three pages chosen from the list on the left. The group
// list is the group file of the data folder, read when the dialog is shown
// and written back whole when it closes (OK or cancel).
class NewAccountDialog : public QDialog, public OwnerBankEdits
{
    Q_OBJECT
public:
    // From `workspace`: the data folder (the default folder and the group
    // file's folder), the default currency symbol and the colours.
    explicit NewAccountDialog(const Workspace &workspace, QWidget *parent = nullptr);

    // Results of the OK button.
    QString NewFilePath;
    QString CreationDateText;
    QString initialBalanceText;
    // Every field, for building the account.
    NewAccountFields Fields() const;
    // The group list as it stands, and the file it came from.
    QStringList groupNames() const;
    const GroupFile &groupFile() const { return m_groupFile; }

    // The list on the left and its pages.
    ListBox *ListNew = nullptr;
    QStackedWidget *Pages = nullptr;
    QPushButton *ButtonOk = nullptr;
    QPushButton *ButtonHelp = nullptr;  // help
    QPushButton *ButtonCancel = nullptr;  // cancel

    // "General"
    AlignedEdit *EditFilename = nullptr;
    QLineEdit *EditDir = nullptr;
    QPushButton *ButtonChangeDir = nullptr;
    DateEdit *EditDate = nullptr;
    QToolButton *Speed_D1 = nullptr;
    AlignedEdit *EditAmount = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QComboBox *ComboMoney = nullptr;
    QPushButton *ButtonDefaultMoney = nullptr;
    GroupCombo *ComboGroup = nullptr;
    QMenu *PopupGroup = nullptr;
    QAction *DeleteGroup = nullptr;
    AlignedEdit *EditAllowedOverdraft = nullptr;
    QToolButton *SpinOverdraftAmount = nullptr;
    AlignedEdit *EditMaxAmount = nullptr;
    QToolButton *SpinMaxAmount = nullptr;

public slots:
    void buttonOkClick();
    void listNewClick();
    void syncPageToList();
    void syncListToPage();
    void buttonChangeDirClick();
    void buttonDefaultMoneyClick();
    void buttonHelpClick();
    void sbSiteWebBClick();
    void comboGroupExit();
    void popupGroupPopup();
    void dellGroupe1Click();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int result) override;

private:
    void formShow();
    void formClose();
    QWidget *buildGeneralPage();
    QWidget *buildPersonalPage();
    QWidget *buildBankPage();
    // Shows the page that holds a field.
    void showPageOf(QWidget *field);
    // What leaving the focused field does, run before the OK button's checks.
    void leaveFocusedField();

    QString m_dataPath;
    UserPrompts &m_prompts;
    QString m_systemCurrency;
    GroupFile m_groupFile;
    bool m_shown = false;
    bool m_closed = false;
};
