#pragma once

#include "importing/CsvReader.h"
#include "importing/ImportSettingsStore.h"
#include "importing/StatementImport.h"

#include <QDialog>

class AccountSession;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTableWidget;
class CsvGridModel;
class ImportListView;
class RegisterNavigator;
class StatementComparisonPage;
class StatementFinalPage;
struct Workspace;

// "Importar un archivo delimitado (CSV o Texto)": the file as a grid, the
// column of each field, the delimiter, the first line and the date format
// (kept in ".imp" files on request); then the comparison page and the final
// page, the same as the QIF and OFX wizard's. "&Importar a la cuenta" closes
// the dialog with OK; the caller then asks for the backup and calls
// ImportIntoAccount.
class CsvImportWizard : public QDialog
{
    Q_OBJECT

public:
    // `navigator`: the register the final page's arrows move in.
    CsvImportWizard(AccountSession &session, const Workspace &workspace, RegisterNavigator &navigator,
                    QWidget *parent = nullptr);
    ~CsvImportWizard() override;

    // Reads a file into the grid. Another file clears the mapping and sets
    // the first line back to 1.
    void loadCSVFile(const QString &path);
    // The options shown (the mapping cells, delimiter, first line, date format).
    CsvImportParameters parameters() const;
    void setParameters(const CsvImportParameters &p);
    bool loadParameterFile(const QString &path);
    bool saveParameterFile(const QString &path);

    // "&Siguiente >>" on the first page: reads the chosen lines and compares
    // them with the account. False (with a message) when the reading stopped.
    bool buildImportList();
    // After OK and the backup question: appends the rows of the final list
    // (all or the selected ones, as " Importar " says) with the mark of
    // " Opciones de importación ". The number appended.
    int ImportIntoAccount();

    StatementImport &import() { return m_import; }
    const CsvGrid &grid() const { return m_grid; }
    QString sourceFileName() const { return m_source; }
    QLabel *messageLabel() const { return m_message; }

    WizardPage currentPage() const;
    QString recordLabelText() const;
    QPushButton *previousButton() const { return m_back; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *importButton() const { return m_importButton; }
    ImportListView *comparisonList() const;
    ImportListView *finalList() const;
    // The popup menu of the current page's list, with its items' states set.
    QMenu *preparedPopup();

protected:
    void done(int result) override;

private:
    void chooseFile();
    void delimiterChanged();
    void setPage(WizardPage page);
    // Cuts the text read again with the delimiter chosen.
    void splitAgain();
    void showGridWarnings();
    void goNext();
    void goBack();
    void finish();
    void refreshColumnChoices();

    AccountSession &m_session;
    const Workspace &m_workspace;
    SettingsImportStore m_settings;
    StatementImport m_import{ImportMode::CSV};
    CsvGrid m_grid;
    QString m_source;

    QStackedWidget *m_pages = nullptr;
    QLabel *m_fileLabel = nullptr;
    QTableView *m_gridView = nullptr;
    CsvGridModel *m_gridModel = nullptr;
    QTableWidget *m_mapping = nullptr;
    QList<QComboBox *> m_columnCombos;
    QComboBox *m_delimiter = nullptr;
    QSpinBox *m_firstLine = nullptr;
    QComboBox *m_dateFormat = nullptr;
    StatementComparisonPage *m_comparePage = nullptr;
    StatementFinalPage *m_finalPage = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_records = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_importButton = nullptr;
};
