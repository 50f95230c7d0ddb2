#pragma once

#include "importing/ImportSettingsStore.h"
#include "importing/QifOfxImport.h"

#include <QDialog>
#include <QList>
#include <functional>

class QAbstractButton;
class AccountSession;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTableView;
class ImportListView;
class OfxTypeMapModel;
class StatementComparisonPage;
class StatementFinalPage;
class ImportSettings;
class RegisterNavigator;
struct Workspace;

// The import wizard for bank statements in QIF and OFX: the first page of
// the format (the statement in a memo and the reading options), the
// comparison page and the final page. What it decides is in QifOfxImport;
// the form only shows it and passes the user's choices on.
class StatementImportWizard : public QDialog
{
    Q_OBJECT

public:
    // `workspace`: the statements' folder; `navigator`: the register the
    // final page's arrows move in; `settings` null: the program's settings store.
    StatementImportWizard(AccountSession &session, ImportMode format, const Workspace &workspace, RegisterNavigator &navigator,
                          QWidget *parent = nullptr, ImportSettings *settings = nullptr);
    ~StatementImportWizard() override;

    QifOfxImport &Wizard() { return m_wizard; }
    QString importFormat() const { return m_wizard.importFormat(); }
    QString sourceFileName() const { return m_wizard.sourceFileName; }

    // Loads a statement into the memo of its page. A file that cannot be read
    // leaves the page empty and says why.
    void loadQIFFile(const QString &path);
    void loadOFXFile(const QString &path);

    // After the dialog closed with OK and the backup question: appends the
    // rows of the final list (all or the selected ones, as " Importar " says)
    // with the mark of " Opciones de importación ". The number appended.
    int ImportIntoAccount();

    WizardPage CurrentPage() const;
    QString recordLabelText() const;

    // The QIF page's notices about the loaded file (hidden when there is nothing to say).
    QWidget *letterNotice() const { return m_letterNotice; }
    QCheckBox *payeeOnPBox() const { return m_payeeOnP; }
    QWidget *dateNotice() const { return m_dateNotice; }
    QRadioButton *dayFirstButton() const { return m_dayFirst; }
    QRadioButton *monthFirstButton() const { return m_monthFirst; }
    QComboBox *qifDateFormatBox() const { return m_dateQif; }
    QComboBox *qifLetterBox(int field) const { return m_qifCombos.value(field); }

    // The wizard buttons, for the entry points and the tests.
    QPushButton *previousButton() const { return m_previous; }
    QPushButton *NextButton() const { return m_next; }
    QPushButton *importButton() const { return m_import; }
    ImportListView *comparisonList() const;
    ImportListView *finalList() const;

    // The popup menu of the current page's list, with its items' states set.
    QMenu *preparedPopup();

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    // Pages
    QWidget *buildQifPage();
    QWidget *buildOfxPage();
    QHBoxLayout *buildFileChoice(const QString &linkText, const char *linkName, QLabel *&fileLabel,
                                 const char *fileLabelName);
    QWidget *buildMemoTools(QPlainTextEdit *memo, QCheckBox *&check, const char *checkName, const char *saveName,
                            std::function<void()> save);

    // Events of the forms' controls
    void buttomSuivantClick();
    void buttomPrecedentClick();
    void buttonImportClick();
    void buttonAideClick();
    void pageControl1Change();
    void chooseFileClick();
    void buttonSaveMemoClick();
    void resetQifDefaults();
    void buttonDefaultOfxTypeClick();
    void buttonOfxModClick();

    void setPage(WizardPage page);
    void showRecordCount(int count, StatementImport::CountContext context);
    void readOptionsFromControls();
    void showQifOptions();
    // The notices of the QIF page: letters changed for the file, dates that read both ways.
    QWidget *buildQifNotices();
    void refreshQifNotices();
    void syncQifNoticeControls();
    void showFileName();
    // Puts a loaded statement in its memo, whole or (too large) as a preview.
    void showInMemo(QPlainTextEdit *memo, QCheckBox *editable, const QString &text);
    // The text "&Siguiente >>" reads and "&Registrar los cambios" writes.
    QString statementText() const;
    QPlainTextEdit *currentMemo() const;
    void saveSettings();

    QifOfxImport m_wizard;
    AccountSession &m_session;
    SettingsImportStore m_programSettings; // the program's settings store, used unless the caller gives one
    ImportSettings *m_settings;
    bool m_settingsSaved = false;
    // The loaded statement of each memo when it is too large to show (else empty).
    QString m_wholeQif, m_wholeOfx;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_tabQif = nullptr;
    QWidget *m_tabOfx = nullptr;

    QPlainTextEdit *m_memoQif = nullptr;
    QPlainTextEdit *m_memoOfx = nullptr;
    QCheckBox *m_checkModiQif = nullptr;
    QCheckBox *m_checkModiOfx = nullptr;
    QLabel *m_fileQif = nullptr;
    QLabel *m_fileOfx = nullptr;
    QList<QComboBox *> m_qifCombos;   // date, amount, type, payee, category, memo
    QWidget *m_letterNotice = nullptr;
    QLabel *m_letterNoticeText = nullptr;
    QCheckBox *m_payeeOnP = nullptr;
    QWidget *m_dateNotice = nullptr;
    QLabel *m_dateNoticeText = nullptr;
    QRadioButton *m_dayFirst = nullptr;
    QRadioButton *m_monthFirst = nullptr;
    QComboBox *m_dateQif = nullptr;
    QComboBox *m_dateOfx = nullptr;
    QTableView *m_gridTypOfx = nullptr;
    OfxTypeMapModel *m_typeMapModel = nullptr;

    StatementComparisonPage *m_comparePage = nullptr;
    StatementFinalPage *m_finalPage = nullptr;

    QLabel *m_labelRecord = nullptr;
    QPushButton *m_previous = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_import = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_help = nullptr;

private:
    const Workspace &m_workspace;
};

// How the entry points show their dialogs modally: exec() unless the
// ImportDialogsOwner of the dialog gives a runner (which gets the dialog and
// returns its result).
using ImportDialogRunner = std::function<int(QDialog &)>;
int runImportDialog(QDialog &dialog);

// The window that import dialogs belong to (the main window), found through
// windowOwner from the dialog; its runner, when not null, drives every import
// dialog that runImportDialog shows, this wizard's among them.
class ImportDialogsOwner
{
public:
    virtual ~ImportDialogsOwner() = default;
    virtual const ImportDialogRunner &importDialogRunner() const = 0;
};

// The file dialogs' filters, from the "Name|*.a;*.b|..." form to Qt's,
// with upper-case patterns beside the lower-case ones.
QString qtFileFilter(const QString &pairs);
// The labels of Qt's own file dialog in Spanish.
class QFileDialog;
void setFileDialogLabels(QFileDialog &dialog, bool save);
