/*
 * Asks for one category or subcategory name and closes with OK only when a usable name is typed.
 * The caller sets title and text before running it and reads the text afterwards. OK goes through
 * checkAndAccept(), which reports an empty name and keeps the dialog open.
 */
#include "ui/lists/CategoryDialog.h"

#include "model/FieldErrors.h"
#include "ui/widgets/DialogSound.h"
#include "ui/lists/ListDialogs.h"
#include "ui/widgets/AlignedEdit.h"
#include "lists/CategoryRules.h"
#include "app/Application.h"
#include "model/UserPrompts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CategoryDialog::CategoryDialog(UserPrompts &prompts, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("FormModifCat"));
    setWindowTitle(QStringLiteral("Categoría"));
    setModal(true);
    setFormVistaFont(this);

    m_nameEdit = new AlignedEdit(m_prompts);
    m_nameEdit->setObjectName(QStringLiteral("EditNom"));
    m_nameEdit->setMaxLength(kCategoryNameLength);
    m_nameEdit->setMinimumWidth(380);
    m_nameLabel = new QLabel(QStringLiteral("&Nombre"));
    m_nameLabel->setBuddy(m_nameEdit);
    QHBoxLayout *buttons = okCancelRow(this, &m_okButton, &m_cancelButton, QStringLiteral("&Cancelar"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 12);
    main->setSpacing(6);
    main->addWidget(m_nameLabel);
    main->addWidget(m_nameEdit);
    main->addSpacing(10);
    main->addLayout(buttons);
    // The layout fixes the dialog at its size hint, so the field's minimum width of 380 largely
    // decides how wide it is.
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_okButton, &QPushButton::clicked, this, &CategoryDialog::checkAndAccept);
}

CategoryDialog *CategoryDialog::createWithKind(UserPrompts &prompts, int kind, QWidget *parent)
{
    auto *form = new CategoryDialog(prompts, parent);
    // Any kind other than 1 counts as a category.
    form->m_sub = kind == 1;
    return form;
}

QString CategoryDialog::name() const { return m_nameEdit->text(); }

void CategoryDialog::setName(const QString &name) { m_nameEdit->setText(name); }

void CategoryDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_nameEdit->setFocus(Qt::OtherFocusReason);
    // Selected whole, so that typing replaces the current name in a rename.
    m_nameEdit->selectAll();
    playDialogSound(this);
}

void CategoryDialog::checkAndAccept()
{
    FieldErrors errors;
    // The prepared form is tested, but the field keeps the text as typed; whoever reads name() has
    // to prepare it again.
    if (prepareCategoryName(m_nameEdit->text()).isEmpty())
        errors.addError(categoryNameMissingMessage(m_sub), m_nameEdit);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, categoryCheckTitle(m_sub));
        return;
    }
    accept();
}
