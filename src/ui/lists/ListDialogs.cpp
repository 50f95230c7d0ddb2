/*
 * Builds the accept and cancel row of a dialog and sets the colour of fields while they are
 * disabled.
 */
#include "ui/lists/ListDialogs.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>

// The accept button is left unconnected for the caller, which gets both buttons through the
// pointers; neither pointer may be null.
QHBoxLayout *okCancelRow(QDialog *dialog, QPushButton **ok, QPushButton **cancel, const QString &cancelText)
{
    *ok = new QPushButton(QStringLiteral("&Aceptar"));
    (*ok)->setObjectName(QStringLiteral("ButtonValider"));
    (*ok)->setDefault(true);
    *cancel = new QPushButton(cancelText);
    (*cancel)->setObjectName(QStringLiteral("ButtonCancel"));
    for (QPushButton *b : {*ok, *cancel})
        b->setMinimumWidth(96);
    QObject::connect(*cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(*ok);
    row->addWidget(*cancel);
    return row;
}

void paintDisabledField(QWidget *w)
{
    QPalette p = w->palette();
    // Only the disabled colours change, so enabling the field restores its normal background.
    p.setColor(QPalette::Disabled, QPalette::Base, p.color(QPalette::Active, QPalette::Button));
    w->setPalette(p);
}
