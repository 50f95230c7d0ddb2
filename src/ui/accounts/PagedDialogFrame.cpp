/*
 * Supplies the common frame of the paged account dialogs in two steps: newPageList makes the list
 * of page names, and layOutPagedDialog places that list, the buttons and the page stack in the
 * dialog. Neither function connects a signal, so the caller has to link the list to the pages and
 * the buttons to their actions.
 */
#include "ui/accounts/PagedDialogFrame.h"

#include "ui/accounts/BackupDialog.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/PanelWidgets.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

ListBox *newPageList(const char *objectName, const QStringList &entries, int rowHeight, const MainSettings &options,
                     const QString &styleSheet)
{
    auto *list = new ListBox;
    list->setObjectName(QString::fromLatin1(objectName));
    list->setImages({settingsListIcon()});
    for (const QString &entry : entries) {
        // Passing `list` as the parent also appends the item, so the rows keep the order of
        // `entries`.
        auto *item = new QListWidgetItem(settingsListIcon(), entry, list);
        item->setSizeHint(QSize(0, rowHeight));
    }
    list->setIconSize(QSize(16, 16));
    list->setFixedWidth(150);
    // Rows, the frame on both sides and 4 spare pixels: 3 entries of 20 with a frame of 1 give 60
    // + 2 + 4 = 66.
    list->setFixedHeight(int(entries.size()) * rowHeight + 2 * list->frameWidth() + 4);
    if (!styleSheet.isEmpty())
        list->setStyleSheet(styleSheet);
    applySelectionColors(list, options);
    return list;
}

PagedDialogButtons layOutPagedDialog(QDialog *dialog, QListWidget *list, QStackedWidget *pages, const QString &okText,
                                     const char *cancelName)
{
    auto *pageFrame = new QFrame;
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *pageLayout = new QVBoxLayout(pageFrame);
    pageLayout->setContentsMargins(14, 12, 14, 12);
    pageLayout->addWidget(pages);

    PagedDialogButtons b;
    b.ok = new QPushButton(okText);
    b.ok->setObjectName(QStringLiteral("ButtonValider"));
    b.ok->setDefault(true);
    b.help = new QPushButton(QStringLiteral("A&yuda"));
    b.help->setObjectName(QStringLiteral("Button1"));
    b.cancel = new QPushButton(QStringLiteral("C&ancelar"));
    b.cancel->setObjectName(QString::fromLatin1(cancelName));
    for (QPushButton *button : {b.ok, b.help, b.cancel})
        button->setMinimumHeight(28);

    auto *left = new QVBoxLayout;
    left->addWidget(list);
    // The stretch takes the spare height, which keeps the list at the top and the buttons at the
    // bottom.
    left->addStretch(1);
    left->addWidget(b.ok);
    left->addWidget(b.help);
    left->addSpacing(8);
    left->addWidget(b.cancel);

    // Installs itself as the dialog's layout, so `dialog` must not have one yet; the widgets added
    // here become its children.
    auto *main = new QHBoxLayout(dialog);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(12);
    main->addLayout(left);
    main->addWidget(pageFrame, 1);
    return b;
}
