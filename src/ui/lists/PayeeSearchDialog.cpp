/*
 * Builds a small modal window that walks through the payees grid one match at a time. Each press
 * of the search button passes the model's records, the typed text and the exact-match box to
 * m_search, whose StartRow keeps the position between presses. A match becomes the current row of
 * the caller's grid, while the window stays open. Showing the window, editing the text or clicking
 * the box sends the search back to row 1.
 */
#include "ui/lists/PayeeSearchDialog.h"

#include "ui/widgets/DialogSound.h"
#include "register/RegisterModel.h"
#include "lists/PayeesModel.h"
#include "model/UserPrompts.h"
#include "app/Application.h"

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
    m_nameEdit = new QLineEdit;
    m_nameEdit->setObjectName(QStringLiteral("EditSearch"));
    m_nameEdit->setMaxLength(50);
    m_nameEdit->setMinimumWidth(300);
    label->setBuddy(m_nameEdit);
    m_exactCheck = new QCheckBox(QStringLiteral("Buscar la ocurrencia exacta"));
    m_exactCheck->setObjectName(QStringLiteral("CheckOccurence"));
    m_searchButton = new QPushButton(QStringLiteral("&Buscar"));
    m_searchButton->setObjectName(QStringLiteral("ButtonSearch"));
    m_searchButton->setDefault(true);
    m_searchButton->setAutoDefault(true);
    m_closeButton = new QPushButton(QStringLiteral("&Cerrar"));
    m_closeButton->setObjectName(QStringLiteral("ButtonClose"));
    // Without auto-default, Close does not take over the Enter key when it gets the focus, so
    // Enter keeps running the search.
    m_closeButton->setAutoDefault(false);
    for (QPushButton *b : {m_searchButton, m_closeButton})
        b->setMinimumWidth(96);

    auto *fields = new QVBoxLayout;
    fields->setSpacing(6);
    fields->addWidget(label);
    fields->addWidget(m_nameEdit);
    fields->addSpacing(4);
    fields->addWidget(m_exactCheck);
    fields->addStretch(1);
    auto *buttons = new QVBoxLayout;
    buttons->setSpacing(6);
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_closeButton);
    buttons->addStretch(1);
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(14, 14, 14, 14);
    main->setSpacing(14);
    main->addLayout(fields, 1);
    main->addLayout(buttons);
    main->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_searchButton, &QPushButton::clicked, this, &PayeeSearchDialog::searchNext);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // A position left by the previous text would make a new search begin partway down the list.
    connect(m_nameEdit, &QLineEdit::textChanged, this, [this] { m_search.StartRow = 1; });
    connect(m_exactCheck, &QCheckBox::clicked, this, [this] { m_search.StartRow = 1; });
}

void PayeeSearchDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    m_search.StartRow = 1;
    m_nameEdit->setFocus(Qt::OtherFocusReason);
    playDialogSound(this);
}

void PayeeSearchDialog::searchNext()
{
    if (!m_model)
        return;
    int row = 0;
    switch (m_search.Next(m_model->records(), m_nameEdit->text(), m_exactCheck->isChecked(), &row)) {
    // An empty search is ignored without a message, and the grid keeps its current row.
    case PayeeSearch::Blank:
        return;
    case PayeeSearch::Found:
        if (m_grid) {
            // The search counts payees from 1 and the model counts rows from 0: a match on the
            // third payee comes back as 3 and selects model row 2.
            const QModelIndex index = m_model->index(row - 1, 0);
            m_grid->setCurrentIndex(index);
            m_grid->scrollTo(index);
        }
        return;
    case PayeeSearch::NotFound:
        m_prompts.messageDialog(kPayeeNotFound, mtInformation, mbOK);
        // The focus goes back to the name so that another text can be typed at once.
        m_nameEdit->setFocus(Qt::OtherFocusReason);
        return;
    }
}
