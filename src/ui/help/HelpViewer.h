#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>

class UserPrompts;

class QTextBrowser;
class QWidget;

// Help: one HTML page a context number, "<context>.html" in the help folder
// (the pages built into the program under ":/help", or a folder on disk),
// shown in a help window. Links lead only to other pages of the same folder,
// or to web addresses opened by the desktop. The program's one help viewer
// is a child of the application (see ShowHelp).
class HelpViewer : public QObject
{
    Q_OBJECT

public:
    explicit HelpViewer(const QString &helpFolder, QObject *parent = nullptr);
    ~HelpViewer() override; // closes the help window

    QString helpFolder() const { return m_folder; }
    // The page of a context, or empty when there is none.
    QString topicPath(int context) const;
    // Shows the page of a context in the help window (nothing without a page).
    // True when a page was shown.
    bool showContext(int context);

    // The help window (null until a page has been shown).
    QWidget *window() const;
    QTextBrowser *browser() const;

private:
    QString m_folder;
    QPointer<QWidget> m_window;
    QPointer<QTextBrowser> m_browser;
};

// The context numbers that the windows pass to ShowHelp. Each one in use has
// its page in src/ui/help/pages ("<number>.html"); a context whose window is
// not there yet gets its page with the window (tst_help asks for a page as
// soon as the code uses a context).
namespace HelpContext {
constexpr int NewAccount = 201;
constexpr int BackupAll = 207;
constexpr int RestoreAll = 208;
constexpr int PrintDialog = 211;
constexpr int Search = 301;
constexpr int Replace = 302;
constexpr int AccountPage = 401;
constexpr int AccountParameters = 402;
constexpr int Reconciliation = 403;
constexpr int BankDetails = 404;
constexpr int Archive = 405;
constexpr int ImportDelimited = 407;
constexpr int ImportQif = 408;
constexpr int ImportOfx = 409;
constexpr int Export = 410;
constexpr int CurrencyConversion = 411;
constexpr int MultiAccountBalance = 412;
constexpr int ImportAeb43 = 413;
constexpr int OperationAdd = 501;
constexpr int OperationChange = 502;
constexpr int OperationDetails = 505;
constexpr int Filter = 506;
constexpr int ChartsPage = 601;
constexpr int ReportsPage = 701;
constexpr int SchedulesPage = 801;
constexpr int BudgetPage = 901;
constexpr int PayeesPage = 1001;
constexpr int CategoryPage = 1101;
constexpr int TypesPage = 1201;
constexpr int LoanPage = 1301;
constexpr int NotesPage = 1401;
constexpr int Options = 1501;
constexpr int BankWebImport = 1601;
constexpr int TrainingPage = 1701;
constexpr int General = 1801;
constexpr int Alerts = 1901;
} // namespace HelpContext

// The help folder: a "help" folder beside the program when there is one (to
// replace the pages), else the pages built into the program, ":/help".
QString HelpFolder();
// What is said when a context has no page.
QString missingHelpMessage(int context);
// Shows the help of a context number in the application's help viewer,
// created on first use as a child of the application (it goes when the
// application quits). A context without a page is said through `prompts`.
void ShowHelp(UserPrompts &prompts, int context);
// Closes the help window and frees the application's help viewer (at the end
// of the program).
void closeHelp();

// Where a window of `size` opens beside the window `caller`, inside the
// screen's work area `screen`: to the right of the caller when it fits there,
// else to its left, else below it, else above it; when none fits, over the
// caller, pushed inside the screen. Its top follows the caller's top (its left
// the caller's left for below and above), moved up or left as far as needed to
// stay inside. A window larger than the screen keeps the screen's top-left.
QPoint placeBeside(const QRect &caller, const QSize &size, const QRect &screen);
