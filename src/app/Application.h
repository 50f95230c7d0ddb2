#pragma once

#include "storage/Settings.h"
#include "model/UserPrompts.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// Splash window: "splash.jpg" from the program's folder when it can be read,
// else an empty 289 x 225 window; no border, partly transparent, centred.
class SplashScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SplashScreen(const QString &folder);
    bool hasPicture() const { return m_hasPicture; }
private:
    QLabel *m_picture = nullptr;
    bool m_hasPicture = false;
};

// The simple about window. The web and support addresses are the
// machine-wide settings "AboutWeb" and "AboutEmail" (a label stays hidden
// while its address is empty); only http/https and mailto addresses open.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    // `settings`: where the web and mail addresses shown are read (null: none shown).
    explicit AboutDialog(UserPrompts &prompts, Settings *settings = nullptr, QWidget *parent = nullptr);
    void setWebAddress(const QString &address);
    void setEmailAddress(const QString &address);
    QString webAddress() const { return m_web; }
    QString emailAddress() const { return m_email; }

protected:
    // A window built on this one places its own widgets around these.
    QLabel *m_productLabel = nullptr;
    QLabel *m_versionLabel = nullptr;
    QPlainTextEdit *m_memo = nullptr;

private:
    void webLinkActivated();
    void emailLinkActivated();

    QLabel *m_webLabel = nullptr;
    QLabel *m_emailLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    UserPrompts &m_prompts;
    QString m_web;
    QString m_email;
};

// One try of a password: caption text, attempt text, masked edit.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget *parent = nullptr);
    void setCaption(const QString &caption);
    void setAttempt(const QString &attempt);
    QString password() const;
    void clearPassword();
protected:
    void showEvent(QShowEvent *event) override;
private:
    QLabel *m_captionLabel = nullptr;
    QLabel *m_attemptLabel = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Progress of a long task (opening an account: schedules, budget lines,
// operations). Without border, on top, centred.
class OpenProgressWindow : public QWidget
{
    Q_OBJECT
public:
    explicit OpenProgressWindow(const QString &title = QStringLiteral("Apertura de la cuenta en curso ..."),
                               const QStringList &bars = {QStringLiteral("Lectura de vencimientos :"),
                                                          QStringLiteral("Lectura de presupuestos :"),
                                                          QStringLiteral("Lectura de operaciones :")},
                               QWidget *parent = nullptr);
    void setProgress(int bar, qint64 value, qint64 maximum);

private:
    QLabel *m_titleLabel = nullptr;
    QList<QLabel *> m_labels;
    QList<QProgressBar *> m_bars;
};

// The widget implementation of the core's UserPrompts: QMessageBox with Spanish
// button texts, the password dialog, the wait cursor and the progress window.
class WidgetUi : public UserPrompts
{
public:
    ~WidgetUi() override;
    int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                   int defaultAnswer = mrNone) override;
    bool askYesNo(const QString &caption, const QString &text, const QString &detail,
                  int defaultAnswer = mrYes) override;
    void showInfo(const QString &caption, const QString &text, const QString &detail) override;
    void showError(const QString &text, const QString &detail) override;
    int askChoice(const QString &caption, const QString &text, const QStringList &choices,
                  int defaultChoice = -1) override;
    bool promptPassword(const QString &caption, const QString &attempt, QString *typed) override;
    void setWaitCursor(bool on) override;
    void progressBegin(const QString &title, const QStringList &bars) override;
    void progressSet(int bar, qint64 value, qint64 maximum) override;
    void progressEnd() override;

    OpenProgressWindow *progressWindow() const { return m_progress; }
private:
    QPointer<OpenProgressWindow> m_progress;
};

// The application object: the program's folder, the settings store in use,
// the about window, the three boxes and the widget prompts every window asks
// through. Creating it shows the splash window (by default).
class Application
{
public:
    using AboutFactory = std::function<QDialog *(QWidget *parent)>;

    // `prompts`: what the three boxes and the about window ask through; none
    // given, the widget prompts of the application object.
    explicit Application(bool showSplash = true, UserPrompts *prompts = nullptr);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    static QString getAppPath(); // with a trailing "/"

    // The settings store of the run (the main window's).
    Settings *Config() const { return m_config; }
    void setConfig(Settings *config) { m_config = config; }

    SplashScreen *Splash() const { return m_splash; }
    void closeSplash();

    void setAboutFormClass(AboutFactory factory) { m_aboutFactory = std::move(factory); }
    void showAbout(QWidget *parent = nullptr);

    bool AskYesNo(const QString &caption, const QString &text, const QString &detail);
    void ShowInfo(const QString &caption, const QString &text, const QString &detail);
    void ShowError(const QString &text, const QString &detail);

    WidgetUi &widgetUi() { return m_ui; }
    UserPrompts &prompts() { return *m_prompts; }

private:
    Settings *m_config = nullptr;
    WidgetUi m_ui;
    UserPrompts *m_prompts = &m_ui;
    QPointer<SplashScreen> m_splash;
    AboutFactory m_aboutFactory;
};

// Repaints the active window and then every visible top-level window.
void updateAllForms();

// The program's names for Qt (settings folders, the empty-title fallback).
// No display name is set: Qt would append it to every window's title
// ("Error — VLK Talvera 2010"), eliding the titles of small boxes; the main
// window puts the product name in its own title.
void setProgramNames();

class QMessageBox;
// Widens a message box, when needed, so that its whole title shows.
void fitMessageBoxTitle(QMessageBox &box);

// Windows look-and-feel touches: nothing to do here (kept so callers stay as they are).
inline void setFormVistaFont(QWidget *) {}
inline void setExplorerTheme(QWidget *) {}
