#pragma once

#include <QPointer>
#include <QString>

class QTextBrowser;
class QWidget;

// Help: one HTML page a context number, "help/<context>.html" beside the
// program, shown in a help window. Without the page nothing happens.
class TKXHelp
{
public:
    explicit TKXHelp(const QString &helpFolder);
    ~TKXHelp(); // closes the help window

    TKXHelp(const TKXHelp &) = delete;
    TKXHelp &operator=(const TKXHelp &) = delete;

    QString helpFolder() const { return m_folder; }
    // The page of a context, or empty when there is none.
    QString TopicPath(int context) const;
    // Shows the page of a context in the help window (nothing without a page).
    // True when a page was shown.
    bool ShowContext(int context);

    // The help window (null until a page has been shown).
    QWidget *window() const;
    QTextBrowser *browser() const { return m_browser; }

private:
    QString m_folder;
    QPointer<QWidget> m_window;
    QPointer<QTextBrowser> m_browser;
};

// The help folder beside the program.
QString HelpFolder();
// Shows the help of a context number; creates the help object on first use
// (it lives until the application quits).
void ShowHelp(int context);
// Closes the help window and frees the help object (at the end of the program).
void CloseHelp();
