#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class ExportPeriodBox;
struct Workspace;

// "Exportar la cuenta a formato CSV o a texto plano": the period, the output
// (CSV, or text with a chosen separator), the header line and the file of a
// delimited-text export. It writes nothing: after OK the caller reads the
// result fields.
class CsvExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CsvExportDialog(const Workspace &workspace, QWidget *parent = nullptr);

    // Results, set by OK.
    QString FileName;
    bool UsePeriod = false;
    QDate DateFrom;
    QDate DateTo;
    bool periodEnabled = true;
    QString Separator;
    bool WithHeader = true;

    // Called before showing by the exports that write no operations.
    void disablePeriod();
    // "Incluir el nombre de las columnas de encabezamiento" greyed, for the exports that offer no choice.
    void disableHeaderLine();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    void formatChosen();

    const Workspace &m_workspace;
    QString m_chosenFile;   // the file last chosen with the button (its replacement was asked then)
    ExportPeriodBox *m_periodBox = nullptr;
    QComboBox *m_formatCombo = nullptr;     // "Seleccionar el formato de salida"
    QComboBox *m_separatorCombo = nullptr;  // "Seleccionar el separador de campos"
    QCheckBox *m_headerCheck = nullptr;    // "Incluir el nombre de las columnas de encabezamiento"
    QLineEdit *m_fileEdit = nullptr;
    QPushButton *m_fileButton = nullptr;    // "Nombre del archivo"
    QPushButton *m_okButton = nullptr;       // OK
    QPushButton *m_cancelButton = nullptr;       // "&Cancelar"
    QPushButton *m_helpButton = nullptr;       // "A&yuda"

    void okClicked();
    void fileClicked();
};
