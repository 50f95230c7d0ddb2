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

    ExportPeriodBox *Period = nullptr;
    QComboBox *ComboFormat = nullptr;     // "Seleccionar el formato de salida"
    QComboBox *ComboSeparator = nullptr;  // "Seleccionar el separador de campos"
    QCheckBox *CheckColonne = nullptr;    // "Incluir el nombre de las columnas de encabezamiento"
    QLineEdit *EditFile = nullptr;
    QPushButton *ButtonFile = nullptr;    // "Nombre del archivo"
    QPushButton *ButtonOk = nullptr;       // OK
    QPushButton *ButtonCancel = nullptr;       // "&Cancelar"
    QPushButton *ButtonHelp = nullptr;       // "A&yuda"

    void button1Click();
    void buttonFileClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    void comboFormatChange();

    const Workspace &m_workspace;
    QString m_chosenFile;   // the file last chosen with the button (its replacement was asked then)
};
