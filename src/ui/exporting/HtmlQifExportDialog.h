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

protected:
    void showEvent(QShowEvent *event) override;

private:
    void formShow();

    const Workspace &m_workspace;
    QString m_chosenFile;   // the file last chosen with the button (its replacement was asked then)
    ExportPeriodBox *m_periodBox = nullptr;
    QLineEdit *m_fileEdit = nullptr;
    QPushButton *m_fileButton = nullptr;    // "Nombre del archivo"
    QPushButton *m_okButton = nullptr;       // OK
    QPushButton *m_cancelButton = nullptr;       // "&Cancelar"
    QPushButton *m_helpButton = nullptr;       // "A&yuda"

    void okClicked();
    void fileClicked();
};
