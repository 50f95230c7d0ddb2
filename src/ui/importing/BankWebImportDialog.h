#pragma once

#include "importing/BankWebImport.h"

#include <QDialog>
#include <QUrl>
#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class AccountSession;
struct Workspace;

// The imports that take a downloaded statement, by the entry of the format
// list; an entry without one is shown greyed and cannot be chosen. The main
// window gives its delimited-text, AEB 43, OFX and QIF imports.
struct WebImportHandlers
{
    std::function<void(const QString &path)> delimited;
    std::function<void(const QString &path)> aeb43;
    std::function<void(const QString &path)> ofx;
    std::function<void(const QString &path)> qif;

    // The import of a format; null when there is none.
    const std::function<void(const QString &path)> *of(WebImportFormat format) const;
    bool has(WebImportFormat format) const;
};

// "Importar un extracto": helps the user fetch a statement from the bank's
// web site, then choose the downloaded file and its format. The caller reads
// the file name and the format and hands the file to its import.
class BankWebImportDialog : public QDialog
{
    Q_OBJECT

public:
    // `session`: the account whose bank address is shown and kept;
    // `workspace`: the statements' folder; `handlers`: the formats that can be chosen.
    BankWebImportDialog(AccountSession &session, const Workspace &workspace, const WebImportHandlers &handlers,
                        QWidget *parent = nullptr);

    // What the caller reads after OK: the text of edit1 and the entry of
    // formatList (0 "Texto delimitado/CSV", 1 "AEB 43", 2 "OFX", 3 "QIF",
    // -1 none).
    QString FileName() const;
    int FormatIndex() const;

    // Opens the bank's address (the desktop's browser unless a test replaces it).
    std::function<bool(const QUrl &)> OpenUrl;

    // What "Nombre del archivo" does once a file is chosen: the path goes
    // into edit1 and the format is preselected from its extension.
    void SelectFile(const QString &path);

    QLineEdit *editSiteWeb() const { return m_site; }
    QLineEdit *edit1() const { return m_file; }
    QListWidget *formatList() const { return m_formats; }
    QPushButton *buttonOK() const { return m_ok; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void editSiteWebExit();
    void sbConnectClick();
    void speedButton1Click();
    void buttonOKClick();
    void buttonAideClick();

    QLineEdit *m_site = nullptr;
    QLineEdit *m_file = nullptr;
    QListWidget *m_formats = nullptr;
    QLabel *m_unavailable = nullptr;
    QPushButton *m_ok = nullptr;
    QString m_chosen;
    AccountSession &m_session;
    const Workspace &m_workspace;
    WebImportHandlers m_handlers;
};

// The command "&Importar un extracto": the dialog, then the chosen file to
// the import of the chosen format. False when nothing was handed over.
bool runWebImport(AccountSession &session, const Workspace &workspace, const WebImportHandlers &handlers,
                  QWidget *parent);
