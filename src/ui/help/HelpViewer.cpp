#include "ui/help/HelpViewer.h"

#include "model/UserPrompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace {
// The application's help viewer: its direct child of that name.
const QString kHelpViewerName = QStringLiteral("helpViewer");

HelpViewer *applicationHelp()
{
    QCoreApplication *app = QCoreApplication::instance();
    return app ? app->findChild<HelpViewer *>(kHelpViewerName, Qt::FindDirectChildrenOnly) : nullptr;
}

bool isResourcePath(const QString &path) { return path.startsWith(QLatin1Char(':')); }

// The address a page of the help folder is shown from (qrc: for the pages
// built into the program, file: for a folder on disk).
QUrl pageUrl(const QString &path)
{
    if (isResourcePath(path)) {
        QUrl url;
        url.setScheme(QStringLiteral("qrc"));
        url.setPath(path.mid(1));
        return url;
    }
    return QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
}

// The page behind an address, when it lies inside the help folder; else empty.
QString pageInFolder(const QUrl &target, const QString &folder)
{
    if (isResourcePath(folder)) {
        if (target.scheme() != QLatin1String("qrc"))
            return QString();
        const QString path = QLatin1Char(':') + QDir::cleanPath(target.path());
        const QString root = QDir::cleanPath(folder);
        return path.startsWith(root + QLatin1Char('/')) && QFileInfo(path).isFile() ? path : QString();
    }
    if (!target.isLocalFile())
        return QString();
    const QString path = QFileInfo(target.toLocalFile()).canonicalFilePath();
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (path.isEmpty() || root.isEmpty() || !path.startsWith(root + QLatin1Char('/')))
        return QString();
    return path;
}

// A link inside the help window: http(s) addresses go to the web browser,
// pages of the help folder are shown, anything else is ignored.
void followLink(QTextBrowser *browser, const QString &folder, const QUrl &link)
{
    if (link.scheme() == QLatin1String("http") || link.scheme() == QLatin1String("https")) {
        QDesktopServices::openUrl(link);
        return;
    }
    if (link.isRelative() && link.path().isEmpty() && link.hasFragment()) {
        browser->scrollToAnchor(link.fragment());
        return;
    }
    const QString path = pageInFolder(browser->source().resolved(link), folder);
    if (path.isEmpty())
        return;
    QUrl page = pageUrl(path);
    page.setFragment(link.fragment());
    browser->setSource(page);
}
} // namespace

HelpViewer::HelpViewer(const QString &helpFolder, QObject *parent)
    : QObject(parent), m_folder(helpFolder)
{
}

HelpViewer::~HelpViewer()
{
    if (m_window) {
        m_window->close();
        delete m_window.data();
    }
}

QString HelpViewer::topicPath(int context) const
{
    if (m_folder.isEmpty() || context < 0)
        return QString();
    const QString path = QDir(m_folder).filePath(QString::number(context) + QStringLiteral(".html"));
    return QFileInfo(path).isFile() ? path : QString();
}

QWidget *HelpViewer::window() const { return m_window; }

QTextBrowser *HelpViewer::browser() const { return m_browser; }

bool HelpViewer::showContext(int context)
{
    const QString path = topicPath(context);
    if (path.isEmpty())
        return false;
    if (!m_window) {
        auto *w = new QWidget(nullptr, Qt::Window);
        w->setWindowTitle(QStringLiteral("Ayuda de VLK Talvera"));
        w->setAttribute(Qt::WA_QuitOnClose, false);
        auto *browser = new QTextBrowser(w);
        browser->setOpenLinks(false);
        browser->setSearchPaths({m_folder});
        auto *back = new QPushButton(QStringLiteral("< Atrás"), w);
        auto *forward = new QPushButton(QStringLiteral("Adelante >"), w);
        auto *close = new QPushButton(QStringLiteral("&Cerrar"), w);
        back->setEnabled(false);
        forward->setEnabled(false);
        auto *bar = new QHBoxLayout;
        bar->addWidget(back);
        bar->addWidget(forward);
        bar->addStretch(1);
        bar->addWidget(close);
        auto *layout = new QVBoxLayout(w);
        layout->addLayout(bar);
        layout->addWidget(browser, 1);
        const QString folder = m_folder;
        QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
        QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
        QObject::connect(close, &QPushButton::clicked, w, &QWidget::close);
        QObject::connect(new QShortcut(QKeySequence(Qt::Key_Escape), w), &QShortcut::activated, w, &QWidget::close);
        QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
        QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                         [browser, folder](const QUrl &link) { followLink(browser, folder, link); });
        w->resize(720, 560);
        m_window = w;
        m_browser = browser;
    }
    m_browser->setSource(pageUrl(path));
    // Opened (again) beside the window that asked, inside its screen; a window
    // already on screen stays where the user put it.
    QWidget *caller = QApplication::activeModalWidget();
    if (!caller)
        caller = QApplication::activeWindow();
    if (caller && caller != m_window && !m_window->isVisible()) {
        QScreen *screen = caller->screen();
        if (screen)
            m_window->move(placeBeside(caller->frameGeometry(), m_window->frameGeometry().size(),
                                       screen->availableGeometry()));
    }
    // Asked from a modal dialog, the help window would be blocked by it (no
    // scrolling, no links, no closing): it is then modal itself until closed.
    QWidget *modal = QApplication::activeModalWidget();
    const Qt::WindowModality wanted = modal && modal != m_window ? Qt::ApplicationModal : Qt::NonModal;
    if (m_window->windowModality() != wanted) {
        m_window->hide();
        m_window->setWindowModality(wanted);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    return true;
}

QString HelpFolder()
{
    // A "help" folder beside the program replaces the pages built into it.
    const QString beside = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
    return QFileInfo(beside).isDir() ? beside : QStringLiteral(":/help");
}

QString missingHelpMessage(int context)
{
    return QStringLiteral("No hay ninguna página de ayuda para esta ventana (tema %1).").arg(context);
}

void ShowHelp(UserPrompts &prompts, int context)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return; // no window can be shown without the application
    HelpViewer *help = applicationHelp();
    if (!help) {
        help = new HelpViewer(HelpFolder(), app);
        help->setObjectName(kHelpViewerName);
        // The help window goes when the application quits, and at the latest
        // when it is destroyed, before it takes down its widgets.
        QObject::connect(app, &QCoreApplication::aboutToQuit, app, [] { closeHelp(); });
        qRemovePostRoutine(closeHelp);
        qAddPostRoutine(closeHelp);
    }
    if (!help->showContext(context))
        prompts.showMessage(missingHelpMessage(context), mtInformation, mbOK);
}


void closeHelp() { delete applicationHelp(); }

QPoint placeBeside(const QRect &caller, const QSize &size, const QRect &screen)
{
    // Pushes a coordinate inside [low, high - extent], the low side winning
    // when the window is larger than the room.
    const auto inside = [](int value, int extent, int low, int high) {
        return qMax(low, qMin(value, high - extent));
    };
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();
    const int alongY = inside(caller.y(), size.height(), screen.y(), bottom);
    const int alongX = inside(caller.x(), size.width(), screen.x(), right);
    if (caller.x() + caller.width() + size.width() <= right)
        return {qMax(screen.x(), caller.x() + caller.width()), alongY};
    if (caller.x() - size.width() >= screen.x())
        return {qMin(right - size.width(), caller.x() - size.width()), alongY};
    if (caller.y() + caller.height() + size.height() <= bottom)
        return {alongX, qMax(screen.y(), caller.y() + caller.height())};
    if (caller.y() - size.height() >= screen.y())
        return {alongX, qMin(bottom - size.height(), caller.y() - size.height())};
    return {alongX, alongY};
}
