/*
 * Builds the form for a note's name, reminder date and payee, and keeps it open until the name is
 * not blank. The caller fills it with setFields or leaves it empty, runs it, and reads the three
 * texts back after acceptance. An event filter on the name and date fields handles special keys
 * before the fields see them. Nothing here touches a Note: the caller stores the values.
 */
#include "ui/notes/NoteDialog.h"

#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/DialogSound.h"
#include "model/FieldErrors.h"
#include "model/UserPrompts.h"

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
    m_nameEdit = new QLineEdit;
    m_nameEdit->setObjectName(QStringLiteral("EditNote"));
    m_nameEdit->setMinimumWidth(300);
    m_nameEdit->installEventFilter(this);
    grid->addWidget(new QLabel(QStringLiteral("Descripción de la nota :")), 0, 0, 1, 2);
    grid->addWidget(m_nameEdit, 1, 0, 1, 2);

    m_dateEdit = new DateEdit(m_prompts);
    m_dateEdit->setObjectName(QStringLiteral("EditDate"));
    m_dateEdit->setMaxLength(10);
    m_dateEdit->installEventFilter(this);
    QToolButton *pick = createDatePickerButton(m_dateEdit, this);
    pick->setObjectName(QStringLiteral("Speed_D"));
    pick->setToolTip(QStringLiteral("Elegir una fecha"));
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(m_dateEdit);
    dateRow->addWidget(pick);
    dateRow->addStretch(1);
    grid->addWidget(new QLabel(QStringLiteral("Fecha de aviso: (Tecla \"Supr\" para borrar) ")), 2, 0);
    grid->addLayout(dateRow, 3, 0);

    m_payeeCombo = new QComboBox;
    m_payeeCombo->setObjectName(QStringLiteral("cmbTercero"));
    m_payeeCombo->setEditable(true);
    m_payeeCombo->addItems(payeeNames);
    // Adding names to an empty combo selects the first one. Without this reset a new note would
    // start with that payee.
    m_payeeCombo->setCurrentIndex(-1);
    // A payee typed by hand counts as the field's text but is not added to the list.
    m_payeeCombo->setInsertPolicy(QComboBox::NoInsert);
    m_payeeCombo->setMinimumWidth(200);
    grid->addWidget(new QLabel(QStringLiteral("Tercero")), 2, 1);
    grid->addWidget(m_payeeCombo, 3, 1);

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
    m_nameEdit->setFocus();
}

// These texts are set directly, not typed, so the key rules of eventFilter do not alter a stored
// name. The payee may be one that is missing from the list.
void NoteDialog::setFields(const QString &name, const QString &date, const QString &payee)
{
    m_nameEdit->setText(name);
    m_dateEdit->setText(date);
    m_payeeCombo->setEditText(payee);
}

QString NoteDialog::name() const { return m_nameEdit->text(); }
QString NoteDialog::date() const { return m_dateEdit->text(); }
QString NoteDialog::payee() const { return m_payeeCombo->currentText(); }

void NoteDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    playDialogSound(this);
    m_nameEdit->setFocus();
}

// Returning true swallows the event, so the field does not act on it as well. Events not handled
// here go on to QDialog.
bool NoteDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_dateEdit) {
        if (event->type() == QEvent::KeyPress) {
            auto *k = static_cast<QKeyEvent *>(event);
            if (k->key() == Qt::Key_Delete) {
                m_dateEdit->clear();
                return true;
            }
            // The letter d opens the picker instead of being typed; a double click does the same
            // below.
            if (k->text() == QLatin1String("d") || k->text() == QLatin1String("D")) {
                PickDate(m_dateEdit);
                return true;
            }
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            PickDate(m_dateEdit);
            return true;
        }
    } else if (watched == m_nameEdit && event->type() == QEvent::KeyPress) {
        // At the start of the name: a lower-case letter becomes a capital, a blank is refused.
        auto *k = static_cast<QKeyEvent *>(event);
        const QString t = k->text();
        // Applies only to a single typed character with the cursor at position 0 and nothing
        // selected. Typing "casa" into an empty field gives "Casa": the c is replaced by an
        // inserted C, and the later letters arrive at positions 1 to 3 and pass unchanged.
        if (m_nameEdit->cursorPosition() == 0 && t.size() == 1 && !m_nameEdit->hasSelectedText()) {
            const QChar c = t.at(0);
            if (c == QLatin1Char(' '))
                return true;
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) {
                m_nameEdit->insert(QString(c.toUpper()));
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void NoteDialog::accept()
{
    FieldErrors errors;
    // Trimming serves the test only: a name of three blanks is refused, but name() returns the
    // text as typed. The date and the payee are not checked here.
    if (m_nameEdit->text().trimmed().isEmpty())
        errors.addError(QStringLiteral("La descripción de la nota no ha sido introducida"), m_nameEdit);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("Esta nota no puede validarse"));
        // Leaving without calling QDialog::accept keeps the dialog open with its fields intact.
        return;
    }
    QDialog::accept();
}
