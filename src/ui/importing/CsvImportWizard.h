#pragma once

#include "CsvReader.h"
#include "ImportSettingsStore.h"
#include "StatementImport.h"

#include <QDialog>

class AccountSession;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTableView;
class QTableWidget;
class CsvGridModel;
class ImportListView;
class ImportRowsModel;
struct Workspace;

// "Importar un archivo delimitado (CSV o Texto)": the file as a grid, the
// column of each field, the delimiter, the first line and the date format
// (kept in ".imp" files on request), then the comparison with the account.
// "&Importar" closes the dialog with OK; the caller then asks for the backup
// and calls ImportIntoAccount.
class CsvImportWizard : public QDialog
{
    Q_OBJECT

public:
    CsvImportWizard(AccountSession &session, const Workspace &workspace, QWidget *parent = nullptr);
    ~CsvImportWizard() override;

    void loadCSVFile(const QString &path);
    // The options shown (the mapping cells, delimiter, first line, date format).
    CsvImportParameters parameters() const;
    void setParameters(const CsvImportParameters &p);
    bool loadParameterFile(const QString &path);
    bool saveParameterFile(const QString &path);

    // "&Siguiente >>" on the first page: reads the chosen lines and compares
    // them with the account. False (with a message) when the reading stopped.
    bool buildImportList();
    // After OK and the backup question: appends the new rows; the number appended.
    int ImportIntoAccount();

    StatementImport &import() { return m_import; }
    const CsvGrid &grid() const { return m_grid; }
    QString sourceFileName() const { return m_source; }
    QLabel *messageLabel() const { return m_message; }

private:
    void chooseFile();
    void delimiterChanged();
    // Cuts the text read again with the delimiter chosen.
    void splitAgain();
    void showGridWarnings();
    void goNext();
    void goBack();
    void finish();
    void markSelected(RowState state);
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
    QLabel *m_message = nullptr;
    QLabel *m_records = nullptr;
    ImportListView *m_list = nullptr;
    ImportRowsModel *m_listModel = nullptr;
    QPushButton *m_back = nullptr;
    QPushButton *m_next = nullptr;
    QPushButton *m_importButton = nullptr;
};
