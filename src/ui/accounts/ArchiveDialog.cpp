#include "ArchiveDialog.h"

#include "FieldButtons.h"
#include "DateEdit.h"
#include "DatePicker.h"
#include "DialogSound.h"
#include "FieldErrors.h"
#include <QTextBrowser>
#include "HelpViewer.h"
#include "MessageBoxes.h"
#include "UserPrompts.h"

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
    setObjectName(QStringLiteral("FormPurge"));
    setWindowTitle(QStringLiteral("Archivar los registros"));

    // The archive file.
    auto *fileRow = new QHBoxLayout;
    EditFile = new QLineEdit;
    EditFile->setObjectName(QStringLiteral("EditFile"));
    showAsReadOnly(EditFile);
    EditFile->setMinimumWidth(320);
    Buttonsave = new QPushButton(QStringLiteral("Guardar como"));
    Buttonsave->setObjectName(QStringLiteral("Buttonsave"));
    connect(Buttonsave, &QPushButton::clicked, this, &ArchiveDialog::saveAsClicked);
    fileRow->addWidget(EditFile, 1);
    fileRow->addWidget(Buttonsave);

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
    pl->addLayout(dateRow(EditStart, "EditD1", "SpeedB_D1", QStringLiteral("Seleccionar una fecha")).first);
    pl->addWidget(new QLabel(QStringLiteral("Seleccionar la finalización")));
    auto [endRow, endButton] = dateRow(EditEnd, "EditD2", "SpeedB_D2", QStringLiteral("Seleccionar una fecha"));
    pl->addLayout(endRow);
    pl->addStretch(1);
    connect(EditEnd, &QLineEdit::editingFinished, this, &ArchiveDialog::defaultArchiveDate);
    connect(EditEnd, &QLineEdit::textChanged, this, [this] {
        if (!EditEnd->hasFocus())
            defaultArchiveDate();
    });

    // The action.
    auto *action = new QGroupBox(QStringLiteral("Acción a realizar"));
    auto *al = new QVBoxLayout(action);
    ListAction = new QListWidget;
    ListAction->setObjectName(QStringLiteral("ListAction"));
    ListAction->addItems({QStringLiteral("Guardar los registros eliminados en el archivo"),
                          QStringLiteral("Eliminar los registros sin guardarlos")});
    ListAction->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ListAction->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    {
        const QFontMetrics fm(ListAction->font());
        ListAction->setFixedHeight(2 * (fm.height() + 6) + 2 * ListAction->frameWidth() + 4);
        ListAction->setMinimumWidth(fm.horizontalAdvance(ListAction->item(0)->text()) + 24);
    }
    ListAction->setCurrentRow(0);
    connect(ListAction, &QListWidget::currentRowChanged, this, &ArchiveDialog::actionChanged);
    al->addWidget(ListAction);
    checkShowBalance = new QCheckBox(QStringLiteral("Ajustar el saldo automáticamente"));
    checkShowBalance->setObjectName(QStringLiteral("CheckSolde"));
    checkShowBalance->setChecked(true);
    connect(checkShowBalance, &QCheckBox::toggled, this, &ArchiveDialog::balanceChanged);
    al->addWidget(checkShowBalance);
    LabelArch = new QLabel(QStringLiteral("Fecha de archivo"));
    al->addWidget(LabelArch);
    auto [archRow, archButton] = dateRow(EditDArch, "EditDArch", "SpeedBArch", QStringLiteral("Seleccionar una fecha"));
    SpeedBArch = archButton;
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    actionChanged();
    balanceChanged();
}

void ArchiveDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ListAction->setCurrentRow(0);
    playDialogSound(this);
}

bool ArchiveDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonDblClick)
        if (auto *edit = qobject_cast<QLineEdit *>(watched); edit && edit->isEnabled()) {
            if (PickDate(edit) && edit == EditEnd)
                defaultArchiveDate();
            return true;
        }
    return QDialog::eventFilter(watched, event);
}

void ArchiveDialog::actionChanged()
{
    const bool save = ListAction->currentRow() != 1;
    EditFile->setEnabled(save);
    Buttonsave->setEnabled(save);
}

void ArchiveDialog::balanceChanged()
{
    const bool on = checkShowBalance->isChecked();
    LabelArch->setEnabled(on);
    EditDArch->setEnabled(on);
    SpeedBArch->setEnabled(on);
}

void ArchiveDialog::defaultArchiveDate()
{
    if (EditDArch->text().isEmpty())
        EditDArch->setText(EditEnd->text());
}

bool ArchiveDialog::chooseArchiveFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo chosen(path), open(m_accountPath);
    const QString a = chosen.exists() ? chosen.canonicalFilePath() : chosen.absoluteFilePath();
    const QString b = open.exists() ? open.canonicalFilePath() : open.absoluteFilePath();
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
    EditFile->setText(QDir::toNativeSeparators(path));
    return true;
}

void ArchiveDialog::saveAsClicked()
{
    QFileDialog dialog(this, QStringLiteral("Guardar los registros como..."), m_dataFolder,
                       QStringLiteral("Archivos VLK Talvera (*.qzf)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("qzf"));
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.selectFile(QStringLiteral("Archivo_") + QFileInfo(m_accountPath).fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    chooseArchiveFile(dialog.selectedFiles().first());
}

QStringList ArchiveDialog::validationErrors() const
{
    QStringList e;
    const QDate start = EditStart->date(), end = EditEnd->date();
    if (EditStart->text().trimmed().isEmpty())
        e << QStringLiteral("El periodo de inicio no ha sido introducido");
    else if (!start.isValid())
        e << QStringLiteral("El periodo de inicio no es válido");
    if (EditEnd->text().trimmed().isEmpty())
        e << QStringLiteral("La fecha de fin no ha sido indicada");
    else if (!end.isValid())
        e << QStringLiteral("La fecha de fin no es válida");
    else if (start.isValid() && end < start)
        e << QStringLiteral("La fecha de fin no es superior o igual a la de inicio");
    if (ListAction->currentRow() != 1 && EditFile->text().isEmpty())
        e << QStringLiteral("El nombre del archivo de la copia de seguridad no ha sido introducido");
    // The balancing operation needs a date of its own.
    if (checkShowBalance->isChecked() && !EditDArch->date().isValid())
        e << QStringLiteral("La fecha de archivo no es válida");
    return e;
}

void ArchiveDialog::accept()
{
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

ArchiveRequest ArchiveDialog::request() const
{
    ArchiveRequest r;
    r.start = EditStart->date();
    r.end = EditEnd->date();
    r.startText = EditStart->text();
    r.endText = EditEnd->text();
    r.saveToFile = ListAction->currentRow() != 1;
    r.archivePath = QDir::fromNativeSeparators(EditFile->text());
    r.balance = checkShowBalance->isChecked();
    r.archiveDateText = EditDArch->text();
    r.openAccountPath = m_accountPath;
    return r;
}
