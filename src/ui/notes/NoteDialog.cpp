#include "NoteDialog.h"

#include "DateEdit.h"
#include "DatePicker.h"
#include "DialogSound.h"
#include "FieldErrors.h"
#include "UserPrompts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

NoteDialog::NoteDialog(UserPrompts &prompts, const QStringList &payeeNames, QWidget *parent)
    : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormNote"));
    auto *grid = new QGridLayout;
    EditNote = new QLineEdit;
    EditNote->setObjectName(QStringLiteral("EditNote"));
    EditNote->setMinimumWidth(300);
    EditNote->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("Descripción de la nota :")), 0, 0, 1, 2);
    grid->addWidget(EditNote, 1, 0, 1, 2);

    EditDate = new DateEdit(m_prompts);
    EditDate->setObjectName(QStringLiteral("EditDate"));
    EditDate->setMaxLength(10);
    EditDate->installEventFilter(this);
    QToolButton *pick = createDatePickerButton(EditDate, this);
    pick->setObjectName(QStringLiteral("Speed_D"));
    pick->setToolTip(QStringLiteral("Elegir una fecha"));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(EditDate);
    dateRow->addWidget(pick);
    dateRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Fecha de aviso: (Tecla \"Supr\" para borrar) ")), 2, 0);
    grid->addLayout(dateRow, 3, 0);

    cmbPayee = new QComboBox;
    cmbPayee->setObjectName(QStringLiteral("cmbTercero"));
    cmbPayee->setEditable(true);
    cmbPayee->addItems(payeeNames);
    cmbPayee->setCurrentIndex(-1);
    cmbPayee->setInsertPolicy(QComboBox::NoInsert);
    cmbPayee->setMinimumWidth(200);
    grid->addWidget(new QLabel(QStringLiteral("Tercero")), 2, 1);
    grid->addWidget(cmbPayee, 3, 1);

    auto *buttons = new QDialogButtonBox;
    QPushButton *ok = buttons->addButton(QStringLiteral("&Aceptar"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    QPushButton *cancel = buttons->addButton(QStringLiteral("&Cancelar"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("ButtonCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &NoteDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    EditNote->setFocus();
}

void NoteDialog::setFields(const QString &name, const QString &date, const QString &payee)
{
    EditNote->setText(name);
    EditDate->setText(date);
    cmbPayee->setEditText(payee);
}

QString NoteDialog::name() const { return EditNote->text(); }
QString NoteDialog::date() const { return EditDate->text(); }
QString NoteDialog::payee() const { return cmbPayee->currentText(); }

void NoteDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    playDialogSound(this);
    EditNote->setFocus();
}

bool NoteDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EditDate) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Delete) {
                EditDate->clear();
                return true;
            }
            if (k->text() == QLatin1String("d") || k->text() == QLatin1String("D")) {
                PickDate(EditDate);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            PickDate(EditDate);
            return true;
        }
    } else if (watched == EditNote && event->type() == QEvent::KeyPress) {
        // At the start of the name: a lower-case letter becomes a capital, a blank is refused.
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        if (EditNote->cursorPosition() == 0 && t.size() == 1 && !EditNote->hasSelectedText()) {
            const QChar c = t.at(0);
            if (c == QLatin1Char(' '))
                return true;
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
                EditNote->insert(QString(c.toUpper()));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NoteDialog::accept()
{
    FieldErrors errors;
    if (EditNote->text().trimmed().isEmpty())
        errors.addError(QStringLiteral("La descripción de la nota no ha sido introducida"), EditNote);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("Esta nota no puede validarse"));
        return;
    }
    QDialog::accept();
}
