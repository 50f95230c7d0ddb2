#pragma once

// The frame the new-account and parameter dialogs share: the page list with
// the OK, help and cancel buttons under it on the left, and the pages in a
// framed panel on the right.

#include <QStringList>

class QDialog;
class QListWidget;
class QPushButton;
class QStackedWidget;
class ListBox;
struct MainSettings;

// The page list: `entries` with the settings icon, `rowHeight` apart, 150
// wide and as high as its entries, with `styleSheet` and in the selection
// colours of `options`.
ListBox *newPageList(const char *objectName, const QStringList &entries, int rowHeight, const MainSettings &options,
                     const QString &styleSheet);

struct PagedDialogButtons
{
    QPushButton *ok = nullptr;
    QPushButton *help = nullptr;
    QPushButton *cancel = nullptr;
};

// Makes the three buttons (OK captioned `okText` and the default one,
// "A&yuda", and "C&ancelar" named `cancelName`) and lays `dialog` out with
// them, `list` and `pages`.
PagedDialogButtons layOutPagedDialog(QDialog *dialog, QListWidget *list, QStackedWidget *pages, const QString &okText,
                                     const char *cancelName);
