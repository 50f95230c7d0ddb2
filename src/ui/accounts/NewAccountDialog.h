#pragma once

#include "AccountFiles.h"

#include <QDialog>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QToolButton;
class TKXDateEdit;
class TKXListBox;
class TLsAlignEdit;

// "Crear una nueva cuenta": the name and folder of a new account, its creation
// date, opening balance, currency, group, limits, and the owner's and the
// bank's details, on three pages chosen from the list on the left. The group
// list is the group file of the data folder, read when the dialog is shown
// and written back whole when it closes (OK or cancel).
class TFormNew : public QDialog
{
    Q_OBJECT
public:
    // `dataPath`: the data folder (the default folder and the group file's
    // folder); `systemCurrency`: the default currency symbol.
    TFormNew(const QString &dataPath, const QString &systemCurrency, QWidget *parent = nullptr);

    // Results of the OK button.
    QString NewFilePath;
    QString CreationDateText;
    QString InitialBalanceText;
    // Every field, for building the account.
    TNewAccountFields Fields() const;
    // The group list as it stands, and the file it came from.
    QStringList GroupNames() const;
    const TGroupFile &GroupFile() const { return m_groupFile; }

    // The list on the left and its pages.
    TKXListBox *ListNew = nullptr;
    QStackedWidget *PageControl1 = nullptr;
    QPushButton *ButtonValider = nullptr;
    QPushButton *Button1 = nullptr;  // help
    QPushButton *Button2 = nullptr;  // cancel

    // "General"
    TLsAlignEdit *EditFilename = nullptr;
    QLineEdit *EditDir = nullptr;
    QPushButton *ButtonChangeDir = nullptr;
    TKXDateEdit *EditDate = nullptr;
    QToolButton *Speed_D1 = nullptr;
    TLsAlignEdit *EditMontant = nullptr;
    QToolButton *SpeedB_Calc = nullptr;
    QComboBox *ComboMoney = nullptr;
    QPushButton *ButtonDefaultMoney = nullptr;
    QComboBox *ComboGroup = nullptr;
    QMenu *PopupGroup = nullptr;
    QAction *DellGroupe1 = nullptr;
    TLsAlignEdit *EditDecouvertAutorise = nullptr;
    QToolButton *SBMontantDecouvert = nullptr;
    TLsAlignEdit *EditMontantMax = nullptr;
    QToolButton *SBMontantMax = nullptr;

    // "Personal"
    TLsAlignEdit *EditNom = nullptr;
    TLsAlignEdit *EditPrenom = nullptr;
    TLsAlignEdit *EditAdresse1 = nullptr;
    TLsAlignEdit *EditAdresse2 = nullptr;
    TLsAlignEdit *EditPostal = nullptr;
    TLsAlignEdit *EditVille = nullptr;

    // "Banco"
    TLsAlignEdit *EditBanque = nullptr;
    TLsAlignEdit *EditAdresseB1 = nullptr;
    TLsAlignEdit *EditAdresseB2 = nullptr;
    TLsAlignEdit *EditPostalB = nullptr;
    TLsAlignEdit *EditVilleB = nullptr;
    TLsAlignEdit *EditCodeBanque = nullptr;
    TLsAlignEdit *EditCodeGuichet = nullptr;
    TLsAlignEdit *EditCleRIB = nullptr;
    TLsAlignEdit *EditNumero = nullptr;
    TLsAlignEdit *EditTelB = nullptr;
    TLsAlignEdit *EditFaxB = nullptr;
    TLsAlignEdit *EditIBAN = nullptr;
    TLsAlignEdit *EditBIC = nullptr;
    TLsAlignEdit *EditSiteInternetB = nullptr;
    QToolButton *SBSiteWebB = nullptr;

public slots:
    void ButtonValiderClick();
    void ListNewClick();
    void SyncPageToList();
    void SyncListToPage();
    void ButtonChangeDirClick();
    void ButtonDefaultMoneyClick();
    void ButtonHelpClick();
    void SBSiteWebBClick();
    void ComboGroupExit();
    void PopupGroupPopup();
    void DellGroupe1Click();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormShow();
    void FormClose();
    QWidget *buildGeneralPage();
    QWidget *buildPersonalPage();
    QWidget *buildBankPage();
    // Shows the page that holds a field.
    void showPageOf(QWidget *field);
    // What leaving the focused field does, run before the OK button's checks.
    void leaveFocusedField();

    QString m_dataPath;
    QString m_systemCurrency;
    TGroupFile m_groupFile;
    bool m_shown = false;
    bool m_closed = false;
};
