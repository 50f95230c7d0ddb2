// What reaches outside the program: the error reports, the version check,
// the about window and the training page's browser.

#include "ui/mainwindow/MainWindow.h"

#include "app/Application.h"
#include "ui/updates/CheckVersionWindow.h"
#include "errors/CrashReport.h"
#include "updates/MissingAddress.h"
#include "model/UserPrompts.h"
#include "ui/errors/ErrorReporter.h"
#include "ui/about/ProgramAboutDialog.h"
#include "storage/Settings.h"
#include "ui/training/TrainingBrowser.h"
#include "updates/VersionCheck.h"

#include <QAction>
#include <QCoreApplication>
#include <QLayout>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

namespace {

// Runs once, when the window is first shown.
class FirstShow : public QObject
{
public:
    // The watched widget is also the parent, so a widget that is never shown still takes this
    // object with it when destroyed.
    FirstShow(QWidget *watched, std::function<void()> action) : QObject(watched), m_action(std::move(action))
    {
        watched->installEventFilter(this);
    }

protected:
    // Reacts to the first Show event only: the filter removes itself, hands a copy of the action
    // to a zero timer and asks for its own deletion. The timer lets the show finish first, and
    // having the window as its context drops the action if the window dies before. deleteLater is
    // needed because this object is still running its own handler.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, parent(), m_action);
            deleteLater();
        }
        // The event is only observed; returning true would keep it from the window.
        return false;
    }

private:
    std::function<void()> m_action;
};

} // namespace

void MainWindow::wireInternetFeatures()
{
    Settings *settings = m_settings.get();

    // Failures that reach the event loop show the error report window; the
    // crash report of an earlier run is offered once the window is up.
    auto *reporter = new ErrorReporter(m_prompts, settings, this, this);
    reporter->setObjectName(QStringLiteral("ExceptionHnd"));
    reporter->install();
    new FirstShow(this, [reporter] { reporter->offerCrashReports(CrashReport::defaultFolder()); });

    // The about window.
    if (m_app)
        m_app->setAboutFormClass(
            [settings, prompts = &prompts()](QWidget *parent) -> QDialog * { return new ProgramAboutDialog(*prompts, settings, parent); });

    // "Comprobar si existe una actualización".
    QAction *update = Action(QStringLiteral("HelpUpdate"));
    connect(update, &QAction::triggered, this, [this, settings] {
        // Read at each click rather than once, so an address changed in the settings counts
        // without a restart.
        const QString base =
            settings->readValueDef(QString::fromLatin1(VersionCheck::kServerSetting), QString()).toString();
        // An address made of blanks counts as missing too. The message gets the path of the
        // settings file where it belongs.
        if (base.trimmed().isEmpty()) {
            m_prompts.showMessage(missingAddressMessage(QStringLiteral("del servidor de actualizaciones"),
                                                        settings->globalIniPath()),
                                  mtInformation, mbOK);
            return;
        }
        const QUrl address =
            versionFileUrl(base, QCoreApplication::applicationFilePath(), getShortVersion());
        CheckVersionWindow window(address, getFileVersionText(), m_prompts, this);
        playDialogSound();
        window.exec();
    });
    update->setVisible(true);

    // The training page: the browser and its bar, shown with the page.
    QWidget *page = pageWidget(MainPage::Training);
    if (QLayout *old = page->layout()) {
        // takeAt hands over the item but not its widget, so both are deleted here, until it
        // returns null for an empty layout. The old layout must go as well, since a widget that
        // still has one does not accept another.
        while (QLayoutItem *item = old->takeAt(0)) {
            delete item->widget();
            delete item;
        }
        delete old;
    }
    auto *browser = new TrainingBrowser(
        settings->readValueDef(QString::fromLatin1(TrainingBrowser::kHomeSetting), QString()).toString(), page,
        settings->globalIniPath());
    auto *pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->addWidget(browser);
    connect(browser, &TrainingBrowser::statusText, this, &MainWindow::ShowStatusText);

    auto *bar = new QToolBar(QStringLiteral("Navegador"), this);
    // saveState and restoreState recognise a tool bar by its object name, so changing this name
    // loses its kept place.
    bar->setObjectName(QStringLiteral("BarNavegador"));
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    bar->addActions(browser->navigationActions());
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, bar);
    bar->setVisible(false);
    // Runs at every page change and compares the current page with the training page, so the bar
    // shows there and is hidden elsewhere.
    const auto showBar = [this, bar, page] { bar->setVisible(m_pages->currentWidget() == page); };
    connect(m_pages, &QStackedWidget::currentChanged, bar, showBar);
    if (QAction *training = m_pageActions.value(MainPage::Training))
        training->setVisible(true);
}
