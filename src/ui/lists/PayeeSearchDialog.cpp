#include "PayeeSearchDialog.h"

#include "DialogSound.h"
#include "RegisterModel.h"
#include "PayeesModel.h"
#include "UserPrompts.h"
#include "Application.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PayeeSearchDialog::PayeeSearchDialog(UserPrompts &prompts, QTableView *grid, PayeesModel *model, QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_grid(grid), m_model(model)
{
    setObjectName(QStringLiteral("FormSearchTiers"));
    setWindowTitle(QStringLiteral("Buscar un tercero"));
    setModal(true);
    setFormVistaFont(this);

    auto *label = new QLabel(QStringLiteral("Nombre del tercero a encontrar"));
    EditSearch = new QLineEdit;
    EditSearch->setObjectName(QStringLiteral("EditSearch"));
    EditSearch->setMaxLength(50);
    EditSearch->setMinimumWidth(300);
    label->setBuddy(EditSearch);
    CheckOccurence = new QCheckBox(QStringLiteral("Buscar la ocurrencia exacta"));
    CheckOccurence->setObjectName(QStringLiteral("CheckOccurence"));
    ButtonSearch = new QPushButton(QStringLiteral("&Buscar"));
    ButtonSearch->setObjectName(QStringLiteral("ButtonSearch"));
    ButtonSearch->setDefault(true);
    ButtonSearch->setAutoDefault(true);
    ButtonClose = new QPushButton(QStringLiteral("&Cerrar"));
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setAutoDefault(false);
    for (QPushButton *b : {ButtonSearch, ButtonClose})
        b->setMinimumWidth(96);

    auto *fields = new QVBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(label);
    fields->addWidget(EditSearch);
    fields->addSpacing(4);
    fields->addWidget(CheckOccurence);
    fields->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(ButtonSearch);
    buttons->addWidget(ButtonClose);
    buttons->addStretch(1);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 14);
    main->setSpacing(14);
    main->addLayout(fields, 1);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(ButtonSearch, &QPushButton::clicked, this, &PayeeSearchDialog::buttonSearchClick);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::reject);
    connect(EditSearch, &QLineEdit::textChanged, this, [this] { m_search.StartRow = 1; });
    connect(CheckOccurence, &QCheckBox::clicked, this, [this] { m_search.StartRow = 1; });
}

void PayeeSearchDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_search.StartRow = 1;
    EditSearch->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

void PayeeSearchDialog::buttonSearchClick()
{
    if (!m_model)
        return;
    int row = 0;
    switch (m_search.Next(m_model->records(), EditSearch->text(), CheckOccurence->isChecked(), &row)) {
    case PayeeSearch::Blank:
        return;
    case PayeeSearch::Found:
        if (m_grid) {
            const QModelIndex index = m_model->index(row - 1, 0);
            m_grid->setCurrentIndex(index);
            m_grid->scrollTo(index);
        }
        return;
    case PayeeSearch::NotFound:
        m_prompts.messageDialog(kPayeeNotFound, mtInformation, mbOK);
        EditSearch->setFocus(Qt::OtherFocusReason);
        return;
    }
}
