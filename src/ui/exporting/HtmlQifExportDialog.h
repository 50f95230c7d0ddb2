#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;
class ExportPeriodBox;
struct Workspace;

// The period and the file of an HTML or QIF export; the caller sets IsQIF
// and the caption before showing it and reads the result fields after OK.
// It writes nothing.
class HtmlQifExportDialog : public QDialog
{
    Q_OBJECT

public:
    explicit HtmlQifExportDialog(const Workspace &workspace, QWidget *parent = nullptr);

    // Set by the caller: a QIF export (else HTML); chooses the save dialog.
    bool IsQIF = false;

    // Results, set by OK.
    QString FileName;
    bool UsePeriod = false;
    QDate DateFrom;
    QDate DateTo;

    ExportPeriodBox *Period = nullptr;
    QLineEdit *EditFile = nullptr;
    QPushButton *ButtonFile = nullptr;    // "Nombre del archivo"
    QPushButton *ButtonOk = nullptr;       // OK
    QPushButton *ButtonCancel = nullptr;       // "&Cancelar"
    QPushButton *ButtonHelp = nullptr;       // "A&yuda"

    void button1Click();
    void buttonFileClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();

    const Workspace &m_workspace;
    QString m_chosenFile;   // the file last chosen with the button (its replacement was asked then)
};
