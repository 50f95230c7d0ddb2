#pragma once

#include "exporting/ExportPeriod.h"

#include <QGroupBox>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QToolButton;
class FieldErrors;
class UserPrompts;
class DateEdit;
struct DataFolderPlaces;
struct Workspace;

// What the three export dialogs (CsvExportDialog, HtmlQifExportDialog,
// XmlExportDialog) share: the period controls, the save dialog with its
// replacement question, the picture, and the modal parts that the window
// owning a dialog may drive in place of the real ones.

// The period controls: month and year lists, "Otro periodo" with the dates
// "Inicio" and "Fin" and their picker buttons.
// The date picker of the period fields: opened at `pos` (screen), on the
// date `current`; returns the date chosen, or empty.
using ExportDatePicker = std::function<QString(QWidget *dialog, QPoint pos, const QString &current)>;

class ExportPeriodBox : public QGroupBox
{
    Q_OBJECT
public:
    struct Names
    {
        const char *month;          // "ComboMoisSEP" / "ComboMoisXML"
        const char *year;           // "ComboAnneeSEP" / "ComboAnneeXML"
        const char *check;          // "CheckDateSEP" / "CheckDateXML"
        QString title;              // "Periodo a exportar :" or "Periodo a exportar"
        QString checkCaption;       // "Otro periodo :" or "Otro periodo"
        int startPickerTop;         // where the picker opens, below the dialog's top
        int endPickerTop;
        bool singleClickPicks;      // a single click on a date field opens the picker (else a double click)
    };
    // `prompts`: where the date fields report a text that is not a date.
    ExportPeriodBox(UserPrompts &prompts, const Names &names, QWidget *parent = nullptr);

    // formShow: both lists on "-Todos-", "Otro periodo" cleared (the date fields follow).
    void reset();
    // disablePeriod: every control and label of the period greyed.
    void disablePeriod();
    bool periodEnabled() const { return m_enabled; }

    ExportPeriodChoice choice() const;
    // The period on OK; its errors are added to `errors` on their fields.
    // Without the period (after disablePeriod), no period and no error.
    ExportPeriod checkedPeriod(FieldErrors &errors) const;

    // Opens the date picker for one of the date fields (only while "Otro periodo" is ticked).
    void pickStart();
    void pickEnd();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void otherPeriodToggled();
    void monthChosen();
    void pick(DateEdit *edit, int top);

    Names m_names;
    bool m_enabled = true;
    QComboBox *m_monthCombo = nullptr;
    QComboBox *m_yearCombo = nullptr;
    QCheckBox *m_otherPeriodCheck = nullptr;
    DateEdit *m_startEdit = nullptr;
    DateEdit *m_endEdit = nullptr;
    QToolButton *m_startButton = nullptr;
    QToolButton *m_endButton = nullptr;
};

// The picture beside the export dialogs' options.
QPixmap exportDialogPicture();

// The dialogs' common frame.
class QLayout;
class QPushButton;
// The target file: the field "EditFile", where a path may be typed (checked on
// OK by checkExportTarget), and the button "Nombre del archivo" that chooses one.
QGroupBox *exportFileBox(QLineEdit **edit, QPushButton **button);
QPushButton *exportDialogButton(const QString &caption, const char *name);
// The picture at the left of `content`, a line, then the buttons at the right;
// F1 opens the export help, as "A&yuda" does.
void layOutExportDialog(UserPrompts &prompts, QDialog *dialog, QLayout *content, const QList<QPushButton *> &buttons);
// The frame of the delimited-text and HTML/QIF dialogs: `boxes` one below the
// other, then layOutExportDialog with "&Aceptar" (the default), "&Cancelar"
// (rejects) and "A&yuda" (the export help), named "Button1".."Button3", and
// the dialog's fixed size. Gives the three buttons in that order.
QList<QPushButton *> layOutPeriodFileDialog(UserPrompts &prompts, QDialog *dialog, const QList<QWidget *> &boxes);

// ---- Save dialog -----------------------------------------------------------------------------

struct ExportFileRequest
{
    QString title;
    QString filter;         // "Archivos CSV (*.csv)|*.csv"
    QString defaultSuffix;  // "csv"
    QString folder;         // where the dialog starts
    QString proposedName;   // file name proposed, or empty
};

// Shows the save dialog (or the chooser of the ExportDialogsOwner of `parent`);
// the chosen path, or empty.
QString chooseExportFile(QWidget *parent, const ExportFileRequest &request);
using ExportFileChooser = std::function<QString(QWidget *parent, const ExportFileRequest &request)>;

// A chosen file that exists is taken only after "El archivo <...> ya existe
// ¿Reemplazar archivo existente?" is answered OK (`kind`: the icon,
// mtWarning or mtConfirmation). True when the path may be used.
bool confirmExportTarget(UserPrompts &prompts, const QString &path, int kind);
// The same question on OK for a typed path (checkExportTarget's), unless it is
// the file `chosen` with the button, which was asked about then.
bool confirmTypedExportTarget(UserPrompts &prompts, const QString &path, const QString &chosen, int kind);

// An export dialog's file button: the save dialog for `request`; the file
// chosen (refused with a message when it is one of the program's own files of
// `places`, and accepted, when it exists, as confirmExportTarget asks) is
// shown in `edit` and returned, else the answer is empty.
QString chooseExportFileInto(UserPrompts &prompts, QWidget *dialog, const ExportFileRequest &request, QLineEdit *edit,
                             int kind, const DataFolderPlaces &places);
// The file typed in an export dialog's `edit`, checked (checkExportTarget from
// the data folder, then protectedTargetFault: never one of the program's own
// files); its fault goes to `errors`.
ExportTarget checkExportFileField(QLineEdit *edit, const Workspace &workspace, FieldErrors &errors);
// An export dialog's OK after its checks: the faults in `errors` are shown;
// without faults a typed `path` that exists is asked about
// (confirmTypedExportTarget). False when the dialog stays open, the focus put
// back in `edit` after a refused replacement.
bool exportDialogMayClose(UserPrompts &prompts, const FieldErrors &errors, const QString &path, const QString &chosen,
                          QLineEdit *edit, int kind);

// The folder where the export save dialogs start: the data folder (the home
// folder without one).
QString exportStartFolder(const QString &dataFolder);

// ---- Modal parts -------------------------------------------------------------------------------

// How the export commands show their dialogs: exec() unless the
// ExportDialogsOwner of the dialog gives a runner.
using ExportDialogRunner = std::function<int(QDialog &)>;
int runExportDialog(QDialog &dialog);

// The modal parts of the export windows, each null for the real one: the save
// dialog of chooseExportFile, the exec() of runExportDialog and the calendar
// of the period boxes.
struct ExportDialogs
{
    ExportFileChooser fileChooser;
    ExportDialogRunner run;
    ExportDatePicker datePicker;
};

// The window that export dialogs belong to (the main window), found through
// windowOwner from the dialog or the widget that opens it; what it gives is
// used in place of the real modal parts.
class ExportDialogsOwner
{
public:
    virtual ~ExportDialogsOwner() = default;
    virtual const ExportDialogs &exportDialogs() const = 0;
};
