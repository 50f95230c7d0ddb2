/*
 * Builds a modal-style form that collects the settings for archiving or deleting a period of
 * account records, and hands them over as one ArchiveRequest. Signals from the widgets keep
 * dependent fields enabled or filled, while validationErrors reads the widgets afresh whenever it
 * is asked. The overridden accept closes the dialog only when that list is empty, so request is
 * meant to be read after the dialog was accepted. The archive path enters through
 * chooseArchiveFile, which refuses the open account's own file and asks before replacing another.
 */
#include "ui/accounts/ArchiveDialog.h"

#include "ui/widgets/FieldButtons.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/DialogSound.h"
#include "model/FieldErrors.h"
#include <QTextBrowser>
#include "ui/help/HelpViewer.h"
#include "model/MessageBoxes.h"
#include "model/UserPrompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

ArchiveDialog::ArchiveDialog(const QString &accountPath, const QString &dataFolder, UserPrompts &prompts, QWidget *parent)
    : QDialog(parent), m_accountPath(accountPath), m_dataFolder(dataFolder), m_prompts(prompts)
{
    // The initial row and check state below are set before their signals are connected, so the
    // slots that enable and disable fields are run by hand at the end.
    setObjectName(QStringLiteral("FormPurge"));
    setWindowTitle(QStringLiteral("Archivar los registros"));

    // The archive file.
    auto *fileRow = new QHBoxLayout;
    m_fileEdit = new QLineEdit;
    m_fileEdit->setObjectName(QStringLiteral("EditFile"));
    showAsReadOnly(m_fileEdit);
    m_fileEdit->setMinimumWidth(320);
    m_saveAsButton = new QPushButton(QStringLiteral("Guardar como"));
    m_saveAsButton->setObjectName(QStringLiteral("Buttonsave"));
    connect(m_saveAsButton, &QPushButton::clicked, this, &ArchiveDialog::saveAsClicked);
    fileRow->addWidget(m_fileEdit, 1);
    fileRow->addWidget(m_saveAsButton);

    // Builds one date field with its picker button. The field comes in as a reference to the
    // member pointer, so the member is set here, and the event filter gives the field its
    // double-click picker. The button is returned with the row because the caller may need to
    // disable it later.
    auto dateRow = [this](DateEdit *&edit, const char *name, const char *button, const QString &tip) {
        edit = new DateEdit(m_prompts);
        edit->setObjectName(QString::fromLatin1(name));
        edit->installEventFilter(this);
        QToolButton *b = createDatePickerButton(edit, this);
        b->setObjectName(QString::fromLatin1(button));
        b->setToolTip(tip);
        auto *row = new QHBoxLayout;
        row->addWidget(edit);
        row->addWidget(b);
        row->addStretch(1);
        return std::make_pair(row, b);
    };

    // The period.
    auto *period = new QGroupBox(QStringLiteral("Periodo a archivar"));
    auto *pl = new QVBoxLayout(period);
    pl->addWidget(new QLabel(QStringLiteral("Seleccionar el inicio")));
    pl->addLayout(dateRow(m_startEdit, "EditD1", "SpeedB_D1", QStringLiteral("Seleccionar una fecha")).first);
    pl->addWidget(new QLabel(QStringLiteral("Seleccionar la finalización")));
    auto [endRow, endButton] = dateRow(m_endEdit, "EditD2", "SpeedB_D2", QStringLiteral("Seleccionar una fecha"));
    pl->addLayout(endRow);
    pl->addStretch(1);
    // Typed text is taken over only when editing ends; the textChanged handler below covers text
    // set while the field has no focus.
    connect(m_endEdit, &QLineEdit::editingFinished, this, &ArchiveDialog::defaultArchiveDate);
    connect(m_endEdit, &QLineEdit::textChanged, this, [this] {
        // While the user types, each keystroke changes the text. Without this test a first "3"
        // would be copied to the archive date at once, and the finished date would then find that
        // field no longer empty.
        if (!m_endEdit->hasFocus())
            defaultArchiveDate();
    });

    // The action.
    auto *action = new QGroupBox(QStringLiteral("Acción a realizar"));
    auto *al = new QVBoxLayout(action);
    m_actionList = new QListWidget;
    m_actionList->setObjectName(QStringLiteral("ListAction"));
    m_actionList->addItems({QStringLiteral("Guardar los registros eliminados en el archivo"),
                          QStringLiteral("Eliminar los registros sin guardarlos")});
    m_actionList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_actionList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        const QFontMetrics fm(m_actionList->font());
        // Room for exactly two rows, since both scroll bars are off: with a font height of 16 and
        // a frame of 1 this gives 2 * 22 + 2 + 4 = 50 pixels.
        m_actionList->setFixedHeight(2 * (fm.height() + 6) + 2 * m_actionList->frameWidth() + 4);
        // The width follows the first caption, as a longer text could not be scrolled into view.
        m_actionList->setMinimumWidth(fm.horizontalAdvance(m_actionList->item(0)->text()) + 24);
    }
    m_actionList->setCurrentRow(0);
    connect(m_actionList, &QListWidget::currentRowChanged, this, &ArchiveDialog::actionChanged);
    al->addWidget(m_actionList);
    m_balanceCheck = new QCheckBox(QStringLiteral("Ajustar el saldo automáticamente"));
    m_balanceCheck->setObjectName(QStringLiteral("CheckSolde"));
    m_balanceCheck->setChecked(true);
    // Connected after setChecked, because balanceChanged uses the label, date field and button
    // that are created further down and are still null here.
    connect(m_balanceCheck, &QCheckBox::toggled, this, &ArchiveDialog::balanceChanged);
    al->addWidget(m_balanceCheck);
    m_archiveDateLabel = new QLabel(QStringLiteral("Fecha de archivo"));
    al->addWidget(m_archiveDateLabel);
    auto [archRow, archButton] = dateRow(m_archiveDateEdit, "EditDArch", "SpeedBArch", QStringLiteral("Seleccionar una fecha"));
    m_archiveDateButton = archButton;
    al->addLayout(archRow);

    auto *groups = new QHBoxLayout;
    groups->addWidget(period);
    groups->addWidget(action, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOk"));
    ok->setDefault(true);
    QPushButton *help = buttons->addButton(QStringLiteral("A&yuda"), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("Button1"));
    QPushButton *cancel = buttons->addButton(QStringLiteral("C&ancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    // Goes to the overridden accept, so OK runs the validation before the dialog can close.
    connect(buttons, &QDialogButtonBox::accepted, this, &ArchiveDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, 405); });
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, 405); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Nombre del archivo de copia de seguridad")));
    layout->addLayout(fileRow);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    // The dialog stays at the size its layout asks for and the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    actionChanged();
    balanceChanged();
}

// Showing the dialog again puts the action back to saving in a file; if another row was current,
// the change also runs actionChanged. The dates, the file name and the check box keep their
// contents.
void ArchiveDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_actionList->setCurrentRow(0);
    playDialogSound(this);
}

// Opens the date picker on a double click in an enabled date field. The event is then consumed
// even if no date was picked, so the field does not also select the text under the mouse.
bool ArchiveDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && edit->isEnabled()) {
            // The end field can hold the focus here, in which case its textChanged handler does
            // nothing, so the archive date is filled explicitly.
            if (PickDate(edit) && edit == m_endEdit)
                defaultArchiveDate();
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

void ArchiveDialog::actionChanged()
{
    // Only row 1 means deleting without saving; row 0, and also -1 for no current row, count as
    // saving. The same test is used in validationErrors and request, and the three must agree.
    const bool save = m_actionList->currentRow() != 1;
    m_fileEdit->setEnabled(save);
    m_saveAsButton->setEnabled(save);
}

void ArchiveDialog::balanceChanged()
{
    const bool on = m_balanceCheck->isChecked();
    m_archiveDateLabel->setEnabled(on);
    m_archiveDateEdit->setEnabled(on);
    m_archiveDateButton->setEnabled(on);
}

// Proposes the end date as archive date, but only into an empty field, so a date already there is
// never overwritten. The text is copied as it stands, valid or not; validationErrors judges it
// later.
void ArchiveDialog::defaultArchiveDate()
{
    if (m_archiveDateEdit->text().isEmpty())
        m_archiveDateEdit->setText(m_endEdit->text());
}

// Checks run from cheapest to most intrusive: empty path, the open account itself, then the
// question about replacing a file. The field changes only when all of them pass, so a refusal
// leaves the earlier choice in place.
bool ArchiveDialog::chooseArchiveFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo chosen(path), open(m_accountPath);
    // canonicalFilePath resolves links and ".." but returns an empty string for a file that does
    // not exist, hence the absolute path for a new archive.
    const QString a = chosen.exists() ? chosen.canonicalFilePath() : chosen.absoluteFilePath();
    const QString b = open.exists() ? open.canonicalFilePath() : open.absoluteFilePath();
    // Case is ignored, so "Casa.qzf" and "casa.QZF" in one folder count as the same file. With no
    // account path there is nothing to protect and the test is skipped.
    if (!m_accountPath.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0) {
        m_prompts.flagsBox(QStringLiteral("¡Imposible guardar con el nombre de la cuenta abierta!"), windowTitle(),
                           MB_OK | MB_ICONWARNING);
        return false;
    }
    if (chosen.exists()
        && m_prompts.flagsBox(QStringLiteral("¡La Cuenta <%1> ya existe!\n\n¿Reemplazar el archivo existente?")
                                  .arg(QDir::toNativeSeparators(path)),
                              windowTitle(), MB_OKCANCEL | MB_ICONWARNING, mrCancel)
            != mrOk)
        return false;
    // The field shows native separators; request turns them back into Qt's forward slashes.
    m_fileEdit->setText(QDir::toNativeSeparators(path));
    return true;
}

void ArchiveDialog::saveAsClicked()
{
    QFileDialog dialog(this, QStringLiteral("Guardar los registros como..."), m_dataFolder,
                       QStringLiteral("Archivos VLK Talvera (*.qzf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("qzf"));
    // chooseArchiveFile asks about an existing file itself, so the dialog's own question would be
    // a second one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // Proposes a name derived from the account: for "Casa.qzf" it is "Archivo_Casa.qzf", which
    // differs from the open file.
    dialog.selectFile(QStringLiteral("Archivo_") + QFileInfo(m_accountPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    chooseArchiveFile(dialog.selectedFiles().first());
}

// Gives at most one message for each field. The order of the two dates is compared only when both
// are valid, and equal dates pass, so a period of a single day can be archived.
QStringList ArchiveDialog::validationErrors() const
{
    QStringList e;
    const QDate start = m_startEdit->date(), end = m_endEdit->date();
    if (m_startEdit->text().trimmed().isEmpty())
        e << QStringLiteral("El periodo de inicio no ha sido introducido");
    else if (!start.isValid())
        e << QStringLiteral("El periodo de inicio no es válido");
    if (m_endEdit->text().trimmed().isEmpty())
        e << QStringLiteral("La fecha de fin no ha sido indicada");
    else if (!end.isValid())
        e << QStringLiteral("La fecha de fin no es válida");
    else if (start.isValid() && end < start)
        e << QStringLiteral("La fecha de fin no es superior o igual a la de inicio");
    // The file name matters only when the records are to be saved.
    if (m_actionList->currentRow() != 1 && m_fileEdit->text().isEmpty())
        e << QStringLiteral("El nombre del archivo de la copia de seguridad no ha sido introducido");
    // The balancing operation needs a date of its own.
    if (m_balanceCheck->isChecked() && !m_archiveDateEdit->date().isValid())
        e << QStringLiteral("La fecha de archivo no es válida");
    return e;
}

void ArchiveDialog::accept()
{
    // Takes the focus from the field being edited, so its editingFinished signal, and with it the
    // default archive date, comes before the validation.
    setFocus();
    const QStringList failures = validationErrors();
    if (!failures.isEmpty()) {
        FieldErrors errors;
        for (const QString &f : failures)
            errors.addError(f);
        errors.ShowErrors(m_prompts, QStringLiteral("La operación no puede iniciarse"));
        return;
    }
    QDialog::accept();
}

// Copies the widgets without checking them. The archive path and archive date text are filled in
// even when saveToFile or balance is false, so those two flags decide whether they count. The
// period is passed both as dates and as the text typed.
ArchiveRequest ArchiveDialog::request() const
{
    ArchiveRequest r;
    r.start = m_startEdit->date();
    r.end = m_endEdit->date();
    r.startText = m_startEdit->text();
    r.endText = m_endEdit->text();
    r.saveToFile = m_actionList->currentRow() != 1;
    r.archivePath = QDir::fromNativeSeparators(m_fileEdit->text());
    r.balance = m_balanceCheck->isChecked();
    r.archiveDateText = m_archiveDateEdit->text();
    r.openAccountPath = m_accountPath;
    return r;
}
