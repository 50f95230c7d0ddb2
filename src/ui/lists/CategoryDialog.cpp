#include "CategoryDialog.h"

#include "FieldErrors.h"
#include "DialogSound.h"
#include "ListDialogs.h"
#include "AlignedEdit.h"
#include "CategoryRules.h"
#include "Application.h"
#include "UserPrompts.h"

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

    EditNom = new AlignedEdit(m_prompts);
    EditNom->setObjectName(QStringLiteral("EditNom"));
    EditNom->setMaxLength(kCategoryNameLength);
    EditNom->setMinimumWidth(380);
    LabelNom = new QLabel(QStringLiteral("&Nombre"));
    LabelNom->setBuddy(EditNom);
    QHBoxLayout *buttons = okCancelRow(this, &ButtonOk, &ButtonCancel, QStringLiteral("&Cancelar"));
    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 12);
    main->setSpacing(6);
    main->addWidget(LabelNom);
    main->addWidget(EditNom);
    main->addSpacing(10);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonOk, &QPushButton::clicked, this, &CategoryDialog::buttonOkClick);
}

CategoryDialog *CategoryDialog::createWithKind(UserPrompts &prompts, int kind, QWidget *parent)
{
    auto *form = new CategoryDialog(prompts, parent);
    form->IsSubCategory = kind == 1;
    return form;
}

void CategoryDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    EditNom->setFocus(Qt::OtherFocusReason);
    EditNom->selectAll();
    playDialogSound(this);
}

void CategoryDialog::buttonOkClick()
{
    FieldErrors errors;
    if (prepareCategoryName(EditNom->text()).isEmpty())
        errors.addError(categoryNameMissingMessage(IsSubCategory), EditNom);
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, categoryCheckTitle(IsSubCategory));
        return;
    }
    accept();
}
