#pragma once

#include "ui/printing/PrintablePage.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

class QAction;
class QLabel;
class QPrinter;
class QStackedWidget;
class QWebEngineView;

// The training page's web browser, with back, forward, refresh, stop, home
// and print. Only absolute http and https addresses are loaded: any other
// address, typed as the home address or reached from a link, is refused and
// said in the status text. The web engine starts when the first page is
// loaded, not before.
class TrainingBrowser : public QWidget, public PrintablePage
{
    Q_OBJECT
public:
    // `homeAddress`: the page "Inicio" opens (the machine-wide setting
    // "TrainingWeb"); without a usable one the page says so, naming the
    // common settings file where it is set up.
    explicit TrainingBrowser(const QString &homeAddress, QWidget *parent = nullptr,
                             const QString &commonSettingsFile = QString());
    ~TrainingBrowser() override;

    static constexpr const char *kHomeSetting = "TrainingWeb";

    // An address the browser may load: absolute http or https with a host.
    static bool isLoadable(const QUrl &url);
    // What the page lets through when it is asked to go somewhere (a link,
    // a script, a redirection): loadable addresses, and "about:" in frames.
    static bool acceptsNavigation(const QUrl &url, bool isMainFrame);

    // Back, forward, refresh, stop, home and print, for the main window's toolbar.
    QList<QAction *> navigationActions() const;

    QString homeAddress() const { return m_home; }
    // The address shown (empty until a page was asked for).
    QUrl currentUrl() const;
    // Loads an address when it is loadable; false (and the status text says
    // why) otherwise.
    bool navigate(const QUrl &url);
    // The web view once created (null before the first page).
    QWebEngineView *view() const { return m_view; }

    // The print command of the main window.
    void printPage() override;

signals:
    // "%d%% página cargada" while a page loads, empty after.
    void statusText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ensureView();
    void updateHistoryActions();
    void showMessage(const QString &text);
    QString m_home;
    QString m_commonSettingsFile;
    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QWebEngineView *m_view = nullptr;
    QUrl m_requested;
    QPrinter *m_printer = nullptr;
    QAction *m_backAction = nullptr;
    QAction *m_forwardAction = nullptr;
    QAction *m_refreshAction = nullptr;
    QAction *m_stopAction = nullptr;
    QAction *m_homeAction = nullptr;
    QAction *m_printAction = nullptr;
};
