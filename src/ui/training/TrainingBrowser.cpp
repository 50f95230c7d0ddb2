/*
 * Shows a training page and the pages it links to, in a browser view limited to http and https
 * addresses. A stack holds a message label and, from the first accepted navigation, the web view;
 * navigate() and showMessage() switch between the two. The same address test guards calls to
 * navigate() and, through GuardedPage, the links followed inside the page. The view's load and
 * print signals drive the enabled state of the actions and the status text.
 */
#include "ui/training/TrainingBrowser.h"

#include "updates/MissingAddress.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QStackedWidget>
#include <QStyle>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace {

// The page refuses every navigation to an address that is not http or https,
// and opens links meant for a new window in itself.
class GuardedPage : public QWebEnginePage
{
public:
    GuardedPage(QWebEngineProfile *profile, QObject *parent, std::function<void(const QUrl &)> refused)
        : QWebEnginePage(profile, parent), m_refused(std::move(refused))
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(type);
        if (TrainingBrowser::acceptsNavigation(url, isMainFrame))
            return true;
        // Refusals are reported for the main frame alone; a blocked inner frame just stays
        // unloaded, without a word to the user.
        if (isMainFrame && m_refused)
            m_refused(url);
        return false;
    }
    QWebEnginePage *createWindow(WebWindowType) override { return this; }

private:
    std::function<void(const QUrl &)> m_refused;
};

} // namespace

// The web view is not created here but at the first accepted navigation. Trimming makes an address
// of blanks count as missing.
TrainingBrowser::TrainingBrowser(const QString &homeAddress, QWidget *parent, const QString &commonSettingsFile)
    : QWidget(parent), m_home(homeAddress.trimmed()), m_commonSettingsFile(commonSettingsFile)
{
    setObjectName(QStringLiteral("frmNavegador"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_stack = new QStackedWidget(this);
    m_message = new QLabel(m_stack);
    m_message->setObjectName(QStringLiteral("lblNavegadorMensaje"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setMargin(24);
    m_stack->addWidget(m_message);
    layout->addWidget(m_stack);

    QStyle *st = style();
    const auto action = [this](const char *name, const QString &caption, const QString &hint, const QIcon &icon) {
        auto *a = new QAction(icon, caption, this);
        a->setObjectName(QString::fromLatin1(name));
        a->setToolTip(hint);
        a->setStatusTip(hint);
        return a;
    };
    m_backAction = action("actBack", QStringLiteral("Atrás"), QStringLiteral("Ir a la página anterior"),
                     st->standardIcon(QStyle::SP_ArrowBack));
    m_forwardAction = action("actForward", QStringLiteral("Adelante"), QStringLiteral("Ir a la página siguiente"),
                        st->standardIcon(QStyle::SP_ArrowForward));
    m_refreshAction = action("actRefresh", QStringLiteral("Actualizar"), QStringLiteral("Actualizar página"),
                        st->standardIcon(QStyle::SP_BrowserReload));
    m_stopAction = action("actStop", QStringLiteral("Detener"), QStringLiteral("Detener la descarga de la página"),
                     st->standardIcon(QStyle::SP_BrowserStop));
    m_homeAction = action("actHome", QStringLiteral("Inicio"), QStringLiteral("Volver al principio"),
                     st->standardIcon(QStyle::SP_DirHomeIcon));
    m_printAction = action("actPrint", QStringLiteral("Imprimir"), QStringLiteral("Imprimir la página actual"),
                      QIcon::fromTheme(QStringLiteral("document-print"), st->standardIcon(QStyle::SP_FileIcon)));
    // Until ensureView() creates the view there is nothing to act on; Home alone stays enabled,
    // since it starts the first navigation.
    m_stopAction->setEnabled(false);
    m_backAction->setEnabled(false);
    m_forwardAction->setEnabled(false);
    m_refreshAction->setEnabled(false);
    m_printAction->setEnabled(false);

    connect(m_backAction, &QAction::triggered, this, [this] {
        if (m_view)
            m_view->back();
    });
    connect(m_forwardAction, &QAction::triggered, this, [this] {
        if (m_view)
            m_view->forward();
    });
    connect(m_refreshAction, &QAction::triggered, this, [this] {
        if (m_view)
            m_view->reload();
    });
    connect(m_stopAction, &QAction::triggered, this, [this] {
        if (m_view)
            m_view->stop();
    });
    connect(m_homeAction, &QAction::triggered, this, [this] {
        // Strict parsing rejects a malformed address where the tolerant mode would try to repair
        // it. The empty case is tested first because it gets its own message.
        const QUrl home(m_home, QUrl::StrictMode);
        if (m_home.isEmpty())
            showMessage(missingAddressMessage(QStringLiteral("de la página de formación"), m_commonSettingsFile));
        else if (!isLoadable(home))
            showMessage(QStringLiteral("La dirección de la página de formación no es válida: %1\n"
                                       "Solo se abren direcciones http o https.")
                            .arg(m_home));
        else
            navigate(home);
    });
    connect(m_printAction, &QAction::triggered, this, [this] { printPage(); });
}

TrainingBrowser::~TrainingBrowser()
{
    // The page goes before its profile.
    if (m_view) {
        // The profile is reached through the page, so its pointer must be taken before the view is
        // deleted together with its child page. It is deleted here only if this widget is its
        // parent.
        QWebEnginePage *page = m_view->page();
        QWebEngineProfile *profile = page ? page->profile() : nullptr;
        delete m_view;
        m_view = nullptr;
        if (profile && profile->parent() == this)
            delete profile;
    }
    // Comes after the view, which may still be printing to it; deleting a null pointer does
    // nothing.
    delete m_printer;
}

QList<QAction *> TrainingBrowser::navigationActions() const
{
    return {m_backAction, m_forwardAction, m_refreshAction, m_stopAction, m_homeAction, m_printAction};
}

// Needs an absolute address with a host as well as the right scheme: a name typed without a scheme
// is relative and fails, and so does a file address.
bool TrainingBrowser::isLoadable(const QUrl &url)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool TrainingBrowser::acceptsNavigation(const QUrl &url, bool isMainFrame)
{
    // Frames inside a page may show about:blank.
    return isLoadable(url) || (!isMainFrame && url.scheme() == QLatin1String("about"));
}

// The requested address fills the gap between load() and the moment the view reports one of its
// own. Both are empty before the first navigation, which showEvent() relies on.
QUrl TrainingBrowser::currentUrl() const
{
    if (m_view && !m_view->url().isEmpty())
        return m_view->url();
    return m_requested;
}

void TrainingBrowser::showMessage(const QString &text)
{
    m_message->setText(text);
    m_stack->setCurrentWidget(m_message);
}

// The test precedes ensureView(), so a refused address neither creates the view nor hides what is
// shown.
bool TrainingBrowser::navigate(const QUrl &url)
{
    if (!isLoadable(url)) {
        emit statusText(QStringLiteral("Dirección no permitida: %1").arg(url.toDisplayString()));
        return false;
    }
    ensureView();
    m_requested = url;
    m_stack->setCurrentWidget(m_view);
    m_view->load(url);
    return true;
}

void TrainingBrowser::ensureView()
{
    if (m_view)
        return;
    // A private profile: nothing of the browsing is kept on disk.
    auto *profile = new QWebEngineProfile(this);
    m_view = new QWebEngineView(m_stack);
    m_view->setObjectName(QStringLiteral("WebBrowser"));
    // Ownership prepares the order of destruction: the page belongs to the view, the profile to
    // the browser widget, so the destructor can remove the page first.
    auto *page = new GuardedPage(profile, m_view, [this](const QUrl &refused) {
        emit statusText(QStringLiteral("Dirección no permitida: %1").arg(refused.toDisplayString()));
    });
    m_view->setPage(page);
    m_stack->addWidget(m_view);
    connect(m_view, &QWebEngineView::loadStarted, this, [this] {
        m_stopAction->setEnabled(true);
        updateHistoryActions();
    });
    connect(m_view, &QWebEngineView::loadProgress, this, [this](int percent) {
        emit statusText(QStringLiteral("%1% página cargada").arg(qBound(0, percent, 100)));
    });
    // The success flag is ignored: a failed load also has to disable Stop and clear the progress
    // text.
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool) {
        m_stopAction->setEnabled(false);
        emit statusText(QString());
        updateHistoryActions();
    });
    connect(m_view, &QWebEngineView::urlChanged, this, [this] { updateHistoryActions(); });
    // Printing runs on after printPage() returns, so the printer is released here, whether the job
    // succeeded or not. Resetting the pointer is what allows the next print.
    connect(m_view, &QWebEngineView::printFinished, this, [this](bool) {
        delete m_printer;
        m_printer = nullptr;
        m_printAction->setEnabled(true);
    });
    m_refreshAction->setEnabled(true);
    m_printAction->setEnabled(true);
}

void TrainingBrowser::updateHistoryActions()
{
    if (!m_view)
        return;
    QWebEngineHistory *history = m_view->history();
    m_backAction->setEnabled(history && history->canGoBack());
    m_forwardAction->setEnabled(history && history->canGoForward());
}

void TrainingBrowser::printPage()
{
    // A printer still held means that a job is running; a second one would replace the pointer in
    // use.
    if (!m_view || m_printer)
        return;
    // Declared before the dialog that uses it, so it is destroyed after it. If the user cancels,
    // the unique_ptr frees the printer.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), this);
    dialog.setWindowTitle(QStringLiteral("Imprimir"));
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The page is printed in the background; the printer lives until it ends.
    m_printer = printer.release();
    m_printAction->setEnabled(false);
    m_view->print(m_printer);
}

// The home page is opened only when nothing was requested and no message stands. If the address is
// missing or invalid, the message left by the first attempt keeps later showings from trying
// again.
void TrainingBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The first showing opens the home page; later ones keep the page.
    if (currentUrl().isEmpty() && m_stack->currentWidget() == m_message && m_message->text().isEmpty())
        m_homeAction->trigger();
}
