/*
 * Holds the parts that export dialogs share: a period box, a destination file box, the common
 * frame with its buttons, and the checks made before a dialog may close. A path from the file
 * button is tested against the protected places and confirmed for replacement before it reaches
 * the field; a typed path goes through checkExportFileField and then exportDialogMayClose when OK
 * is pressed. Period input is gathered as plain values and judged by checkExportPeriod, with its
 * errors tied back to the controls. The calendar, the file chooser and the running of a dialog can
 * each be replaced by the window's owner, and the built-in version serves when the owner gives
 * none.
 */
#include "ui/exporting/ExportDialogs.h"

#include "ui/widgets/DialogFields.h"
#include "model/FieldErrors.h"
#include "ui/widgets/DatePicker.h"
#include "model/Dates.h"
#include "exporting/ExportWriter.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/importing/StatementImportWizard.h"
#include "ui/help/HelpViewer.h"
#include <QTextBrowser>
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/WindowOwner.h"
#include "reports/PeriodChoice.h"
#include "accounts/ProtectedFiles.h"
#include "model/UserPrompts.h"
#include "session/Workspace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QLineEdit>
#include <QFrame>

namespace {

// The modal parts the owner of `widget` gives, or none.
const ExportDialogs *ownerExportDialogs(const QWidget *widget)
{
    const ExportDialogsOwner *owner = windowOwner<ExportDialogsOwner>(widget);
    return owner ? &owner->exportDialogs() : nullptr;
}

// Returns an empty string when the calendar is cancelled, which pick takes as "keep the date". The
// size is adjusted before the move so that the form is placed with its real dimensions.
QString pickWithCalendar(QWidget *dialog, QPoint pos, const QString &current)
{
    DatePicker form(dialog);
    form.setDateText(current);
    form.adjustSize();
    FieldButtons::moveOnScreen(&form, pos);
    if (form.exec() != QDialog::Accepted)
        return QString();
    return form.getDateText();
}

} // namespace

// ---- Period controls ---------------------------------------------------------------------------

ExportPeriodBox::ExportPeriodBox(UserPrompts &prompts, const Names &names, QWidget *parent)
    : QGroupBox(names.title, parent), m_names(names)
{
    setObjectName(QStringLiteral("GroupPeriode"));
    m_monthCombo = longListCombo(names.month, periodMonthNames());
    m_yearCombo = longListCombo(names.year, QStringList{QStringLiteral("-Todos-")} + periodYearNames());
    m_otherPeriodCheck = new QCheckBox(names.checkCaption);
    m_otherPeriodCheck->setObjectName(QString::fromLatin1(names.check));
    m_startEdit = new DateEdit(prompts);
    m_startEdit->setObjectName(QStringLiteral("EditD1"));
    m_endEdit = new DateEdit(prompts);
    m_endEdit->setObjectName(QStringLiteral("EditD2"));
    // The sample text has one digit more than a full date, which with the 16 extra pixels leaves
    // room for the frame and cursor in the current font.
    const int dateWidth = m_startEdit->fontMetrics().horizontalAdvance(QStringLiteral("00/00/00000")) + 16;
    for (DateEdit *e : {m_startEdit, m_endEdit}) {
        e->setFixedWidth(dateWidth);
        // Lets eventFilter open the calendar from a click in the field itself.
        e->installEventFilter(this);
    }
    const auto pickerButton = [this](const char *name) {
        QToolButton *b = FieldButtons::makeButton(FieldButtons::calendarIcon(), QStringLiteral("Elegir una fecha"), this);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    m_startButton = pickerButton("SpeedButtonD1");
    m_endButton = pickerButton("SpeedButtonD2");

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(new QLabel(QStringLiteral("Mes")), 0, 0);
    grid->addWidget(m_monthCombo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Año")), 0, 2, Qt::AlignRight);
    grid->addWidget(m_yearCombo, 0, 3);
    grid->addWidget(m_otherPeriodCheck, 1, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Inicio")), 2, 0);
    grid->addLayout(dateRow(m_startEdit, m_startButton), 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Fin")), 2, 2, Qt::AlignRight);
    grid->addLayout(dateRow(m_endEdit, m_endButton), 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(m_otherPeriodCheck, &QCheckBox::toggled, this, [this] { otherPeriodToggled(); });
    connect(m_monthCombo, &QComboBox::currentIndexChanged, this, [this] { monthChosen(); });
    connect(m_startButton, &QToolButton::clicked, this, [this] { pickStart(); });
    connect(m_endButton, &QToolButton::clicked, this, [this] { pickEnd(); });
    // Comes last because it greys or enables the date fields and their buttons, which must exist
    // by then.
    reset();
}

void ExportPeriodBox::reset()
{
    {
        // Keeps monthChosen from running while the year list still shows the previous choice.
        const QSignalBlocker block(m_monthCombo);
        m_monthCombo->setCurrentIndex(0);
    }
    m_yearCombo->setCurrentIndex(0);
    m_otherPeriodCheck->setChecked(false);
    // Needed even after setChecked, which emits toggled only on a change: a box that was already
    // unticked would otherwise leave the fields as they were. Running twice does no harm.
    otherPeriodToggled();
}

void ExportPeriodBox::disablePeriod()
{
    // Outlasts reset, and makes checkedPeriod and pick return early.
    m_enabled = false;
    // The box greys its title, the labels, both lists, the check box, the fields and the buttons.
    setEnabled(false);
}

// Unticking also empties both dates, so a hidden leftover cannot reach choice; ticking again
// starts from blank fields.
void ExportPeriodBox::otherPeriodToggled()
{
    const bool on = m_otherPeriodCheck->isChecked();
    for (DateEdit *e : {m_startEdit, m_endEdit}) {
        e->setEnabled(on);
        if (!on)
            e->clear();
    }
    m_startButton->setEnabled(on);
    m_endButton->setEnabled(on);
}

void ExportPeriodBox::monthChosen()
{
    if (m_monthCombo->currentIndex() <= 0 || m_yearCombo->currentIndex() != 0)
        return;
    const int i = m_yearCombo->findText(QString::number(Dates::today().year()));
    if (i > 0)
        m_yearCombo->setCurrentIndex(i);
}

ExportPeriodChoice ExportPeriodBox::choice() const
{
    ExportPeriodChoice c;
    c.otherPeriod = m_otherPeriodCheck->isChecked();
    c.start = m_startEdit->text();
    c.end = m_endEdit->text();
    c.monthIndex = qMax(0, m_monthCombo->currentIndex());
    c.year = m_yearCombo->currentIndex() > 0 ? m_yearCombo->currentText().toInt() : 0;
    return c;
}

// Adds each fault to `errors` with the control it belongs to; faults of neither date field go to
// the month list. The period is returned even when there were faults, so the caller must look at
// `errors` before using it. A disabled box gives a default period and no errors.
ExportPeriod ExportPeriodBox::checkedPeriod(FieldErrors &errors) const
{
    if (!m_enabled)
        return ExportPeriod();
    const ExportPeriodCheck check = checkExportPeriod(choice(), Dates::today());
    for (const ExportPeriodError &e : check.errors) {
        // The casts give the branches one common type, since DateEdit and QComboBox pointers do
        // not convert to each other.
        QObject *field = e.field == ExportPeriodField::Start ? static_cast<QObject *>(m_startEdit)
            : e.field == ExportPeriodField::End              ? static_cast<QObject *>(m_endEdit)
                                                             : static_cast<QObject *>(m_monthCombo);
        errors.addError(e.message, field);
    }
    return check.period;
}

void ExportPeriodBox::pickStart() { pick(m_startEdit, m_names.startPickerTop); }

void ExportPeriodBox::pickEnd() { pick(m_endEdit, m_names.endPickerTop); }

void ExportPeriodBox::pick(DateEdit *edit, int top)
{
    // Tested here because a click in a date field arrives through eventFilter and not through the
    // buttons that otherPeriodToggled greys.
    if (!m_enabled || !m_otherPeriodCheck->isChecked())
        return;
    QWidget *dialog = window();
    // The place is counted from the window's outer frame, title bar included: a frame at (100, 50)
    // with top 84 gives (298, 134).
    const QPoint pos = dialog->frameGeometry().topLeft() + QPoint(198, top);
    // An empty field opens the calendar on today; otherwise the text is handed over as typed.
    const QString current = edit->text().isEmpty() ? Dates::format(Dates::today()) : edit->text();
    const ExportDialogs *owned = ownerExportDialogs(dialog);
    const QString picked = owned && owned->datePicker ? owned->datePicker(dialog, pos, current)
                                                      : pickWithCalendar(dialog, pos, current);
    if (picked.isEmpty())
        return;
    edit->setText(picked);
    edit->setFocus(Qt::OtherFocusReason);
}

// Depending on singleClickPicks, the calendar opens on the release of a single click or on a
// double click. The event is then passed on, so the field still handles it itself.
bool ExportPeriodBox::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type opens = m_names.singleClickPicks ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick;
    if (event->type() == opens) {
        if (watched == m_startEdit)
            pickStart();
        else if (watched == m_endEdit)
            pickEnd();
    }
    return QGroupBox::eventFilter(watched, event);
}

// ---- Picture ------------------------------------------------------------------------------------

QPixmap exportDialogPicture()
{
    // Twice the pixels, 112 by 112, for a picture of 56 by 56 units, so it stays sharp on dense
    // screens. Once the ratio is set, the painter works in the 56-unit coordinates used below.
    const qreal dpr = 2.0;
    QPixmap pm(int(56 * dpr), int(56 * dpr));
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blue(0x2F, 0x6F, 0xB5);
    // A sheet with a folded corner and table lines...
    p.setPen(QPen(blue, 1.6));
    p.setBrush(Qt::white);
    QPolygonF page;
    page << QPointF(6, 3) << QPointF(30, 3) << QPointF(40, 13) << QPointF(40, 50) << QPointF(6, 50);
    p.drawPolygon(page);
    p.drawPolyline(QPolygonF() << QPointF(30, 3) << QPointF(30, 13) << QPointF(40, 13));
    p.setPen(QPen(blue.lighter(150), 1.4));
    // Gives five rows, at 20, 26, 32, 38 and 44.
    for (int y = 20; y <= 44; y += 6)
        p.drawLine(QPointF(11, y), QPointF(35, y));
    p.drawLine(QPointF(21, 18), QPointF(21, 46));
    // ...and an arrow leaving it.
    QPainterPath arrow;
    // The shaft runs from y 30 to 40 and the head from 24 to 46, with its tip at (53, 35), beyond
    // the sheet's right edge at 40.
    arrow.moveTo(28, 30);
    arrow.lineTo(42, 30);
    arrow.lineTo(42, 24);
    arrow.lineTo(53, 35);
    arrow.lineTo(42, 46);
    arrow.lineTo(42, 40);
    arrow.lineTo(28, 40);
    arrow.closeSubpath();
    p.setPen(QPen(QColor(0x1E, 0x7A, 0x3C), 1.4));
    p.setBrush(QColor(0x3C, 0xB0, 0x5C));
    p.drawPath(arrow);
    return pm;
}

// ---- Frame -----------------------------------------------------------------------------------------

QGroupBox *exportFileBox(QLineEdit **edit, QPushButton **button)
{
    // The field and the button get their parent when they join the layout of the box, which then
    // owns them. Both out pointers are written unconditionally and must not be null.
    auto *box = new QGroupBox(QStringLiteral("Archivo de destino"));
    box->setObjectName(QStringLiteral("GroupFile"));
    auto *e = new QLineEdit;
    e->setObjectName(QStringLiteral("EditFile"));
    e->setMinimumWidth(300);
    e->setPlaceholderText(QStringLiteral("Escriba la ruta del archivo o elíjalo con el botón"));
    e->setToolTip(QStringLiteral("Escriba la ruta del archivo, o haga doble clic para elegirlo"));
    auto *b = new QPushButton(QStringLiteral("Nombre del archivo"));
    b->setObjectName(QStringLiteral("ButtonFile"));
    b->setIcon(b->style()->standardIcon(QStyle::SP_DialogSaveButton));
    // In a dialog a push button is auto-default, so Enter could press it while it has the focus;
    // this leaves Enter to the dialog's default button.
    b->setAutoDefault(false);
    auto *row = new QHBoxLayout(box);
    row->setSpacing(6);
    row->addWidget(e, 1);
    row->addWidget(b);
    *edit = e;
    *button = b;
    return box;
}

// The button has no parent yet, so the caller must put it into a dialog's layout, as
// layOutExportDialog does.
QPushButton *exportDialogButton(const QString &caption, const char *name)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumWidth(96);
    return b;
}

// Installs the outer layout on `dialog`, which must not have one yet, and takes over `content` and
// the buttons through it. The buttons stand at the right in the order of the list.
void layOutExportDialog(UserPrompts &prompts, QDialog *dialog, QLayout *content, const QList<QPushButton *> &buttons)
{
    auto *picture = new QLabel;
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(exportDialogPicture());
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    picture->setFixedWidth(64);

    auto *top = new QHBoxLayout;
    top->setSpacing(12);
    top->addWidget(picture);
    top->addLayout(content, 1);

    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto *row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton *b : buttons)
        row->addWidget(b);

    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(12, 12, 12, 10);
    outer->setSpacing(10);
    outer->addLayout(top);
    outer->addStretch();
    outer->addWidget(line);
    outer->addLayout(row);

    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    // `prompts` is captured by reference and used at a later key press, so it must outlive the
    // dialog.
    QObject::connect(help, &QShortcut::activated, dialog, [&prompts] { ShowHelp(prompts, HelpContext::Export); });
}

// The returned order OK, Cancel, Help is a contract: callers pick the buttons by index. Cancel and
// Help work on return, while OK does nothing until the caller connects it, because each dialog has
// its own checks.
QList<QPushButton *> layOutPeriodFileDialog(UserPrompts &prompts, QDialog *dialog, const QList<QWidget *> &boxes)
{
    QPushButton *ok = exportDialogButton(QStringLiteral("&Aceptar"), "Button1");
    ok->setDefault(true);
    QPushButton *cancel = exportDialogButton(QStringLiteral("&Cancelar"), "Button2");
    QPushButton *help = exportDialogButton(QStringLiteral("A&yuda"), "Button3");

    auto *content = new QVBoxLayout;
    content->setSpacing(10);
    for (QWidget *box : boxes)
        content->addWidget(box);
    layOutExportDialog(prompts, dialog, content, {ok, cancel, help});
    // The size is frozen from the contents present now, so the boxes must be filled before the
    // call. The width is at least 560 and the height is kept: a hint of 480 by 300 becomes 560 by
    // 300.
    dialog->setFixedSize(dialog->sizeHint().expandedTo(QSize(560, 0)));

    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(help, &QPushButton::clicked, dialog, [&prompts] { ShowHelp(prompts, HelpContext::Export); });
    return {ok, cancel, help};
}

// ---- Save dialog -----------------------------------------------------------------------------

QString chooseExportFile(QWidget *parent, const ExportFileRequest &request)
{
    // An owner's chooser replaces the whole file dialog, and its answer is returned as it is.
    if (const ExportDialogs *owned = ownerExportDialogs(parent); owned && owned->fileChooser)
        return owned->fileChooser(parent, request);
    // A proposed name is joined to the folder, so "/datos" and "cuenta.csv" start at
    // "/datos/cuenta.csv"; without one the dialog just opens in the folder.
    const QString start = request.proposedName.isEmpty() ? request.folder
                                                         : QDir(request.folder).filePath(request.proposedName);
    QFileDialog dialog(parent, request.title, start, qtFileFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // A name typed without an extension gets this one: "cuenta" with the suffix "csv" becomes
    // "cuenta.csv".
    dialog.setDefaultSuffix(request.defaultSuffix);
    // The replacement question is the export's own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    setFileDialogLabels(dialog, true);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// `path` is expected with forward slashes and already cleaned, since only `chosen` is normalised
// here. If the two spellings differ, the result is no more than a second question.
bool confirmTypedExportTarget(UserPrompts &prompts, const QString &path, const QString &chosen, int kind)
{
    // A file chosen with the button was asked about already.
    if (!chosen.isEmpty() && QDir::cleanPath(QDir::fromNativeSeparators(chosen)) == path)
        return true;
    return confirmExportTarget(prompts, path, kind);
}

// An empty path is refused without a question, and a file that does not exist yet is accepted
// without one. For an existing file only mrOk counts as consent.
bool confirmExportTarget(UserPrompts &prompts, const QString &path, int kind)
{
    if (path.isEmpty())
        return false;
    if (!QFileInfo::exists(path))
        return true;
    return prompts.showMessage(replaceExistingFileQuestion(QDir::toNativeSeparators(path)), kind, mbOK | mbCancel, mrCancel)
        == mrOk;
}

// Used both as the file dialog's starting place and as the folder handed to checkExportTarget for
// typed text.
QString exportStartFolder(const QString &dataFolder)
{
    if (!dataFolder.isEmpty())
        return dataFolder;
    return QDir::homePath();
}

// ---- Modal parts -------------------------------------------------------------------------------

int runExportDialog(QDialog &dialog)
{
    // Lets the owner of the window run the dialog in place of the usual modal loop.
    if (const ExportDialogs *owned = ownerExportDialogs(&dialog); owned && owned->run)
        return owned->run(dialog);
    return dialog.exec();
}

QString chooseExportFileInto(UserPrompts &prompts, QWidget *dialog, const ExportFileRequest &request, QLineEdit *edit,
                             int kind, const DataFolderPlaces &places)
{
    // The protected places are tested before the replacement question, so the user is not asked to
    // confirm a file that would then be refused.
    const QString path = chooseExportFile(dialog, request);
    if (const QString fault = protectedTargetFault(path, places); !fault.isEmpty()) {
        prompts.showMessage(fault, mtError, mbOK);
        return QString();
    }
    // Also ends a cancelled choice, as confirmExportTarget refuses an empty path without asking.
    if (!confirmExportTarget(prompts, path, kind))
        return QString();
    // The field is changed only after every test has passed, so a refusal keeps its earlier text.
    // It shows native separators, while the caller receives the path as chosen.
    edit->setText(QDir::toNativeSeparators(path));
    return path;
}

// The protected places are consulted only when the path itself had no fault, so the field gets one
// error at most. The target is returned even with a fault; `errors` tells whether its path may be
// used.
ExportTarget checkExportFileField(QLineEdit *edit, const Workspace &workspace, FieldErrors &errors)
{
    ExportTarget target = checkExportTarget(edit->text(), exportStartFolder(workspace.dataFolder));
    if (target.fault.isEmpty())
        target.fault = protectedTargetFault(target.path, workspace.protectedPlaces());
    if (!target.fault.isEmpty())
        errors.addError(target.fault, edit);
    return target;
}

// Call it after all fields have been checked into `errors`. Faults are shown first and end the
// attempt, so the replacement question is put only for a path that passed. When that question is
// declined, the focus returns to the file field and the dialog stays open for another name.
bool exportDialogMayClose(UserPrompts &prompts, const FieldErrors &errors, const QString &path, const QString &chosen,
                          QLineEdit *edit, int kind)
{
    if (!errors.isEmpty()) {
        errors.ShowErrors(prompts, kExportErrorsTitle);
        return false;
    }
    if (!confirmTypedExportTarget(prompts, path, chosen, kind)) {
        edit->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return true;
}
