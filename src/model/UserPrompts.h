#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The core talks to the user only through this interface, so that it runs
// headless: the program installs its widget implementation at start, tests
// install a scripted one that records the texts and gives the answers.

// Kinds of message (the order the callers pass them in).
enum MsgDlgType { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Button sets, as flags.
enum MsgDlgBtn : unsigned {
    mbYes = 0x01, mbNo = 0x02, mbOK = 0x04, mbCancel = 0x08,
    mbAbort = 0x10, mbRetry = 0x20, mbIgnore = 0x40
};
using MsgDlgButtons = unsigned;

// Answers.
enum ModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7 };

// The plain boxes a caller can ask for.
enum class BoxButtons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class BoxIcon { None, Warning, Error, Information, Question };

class UserPrompts
{
public:
    virtual ~UserPrompts() = default;

    // A plain modal message box; returns the ModalResult of the button pressed.
    // `defaultAnswer` names the button Enter presses (a ModalResult); mrNone,
    // or an answer the box has no button for, leaves it on the first button.
    // A question whose first answer adds, replaces or deletes records names
    // the answer that leaves them as they are: Enter never doubles or drops data.
    virtual int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                           int defaultAnswer = mrNone) = 0;
    // The three boxes of the application object: text plus a detail line.
    // The question's default answer is mrYes or mrNo.
    virtual bool askYesNo(const QString &caption, const QString &text, const QString &detail,
                          int defaultAnswer = mrYes) = 0;
    virtual void showInfo(const QString &caption, const QString &text, const QString &detail) = 0;
    virtual void showError(const QString &text, const QString &detail) = 0;
    // A question whose answers are the given button texts (the last one is the
    // cancelling one); returns the index of the button pressed, or -1 when
    // the box was closed without choosing. `defaultChoice` is the index of the
    // button Enter presses; -1 (or an index out of range) the cancelling one.
    // The headless default answers -1.
    virtual int askChoice(const QString &caption, const QString &text, const QStringList &choices,
                          int defaultChoice = -1)
    {
        Q_UNUSED(caption); Q_UNUSED(text); Q_UNUSED(choices); Q_UNUSED(defaultChoice);
        return -1;
    }
    // One try of the password dialog: caption text and attempt text shown; the
    // typed text returned through `typed`. False when the user cancelled.
    virtual bool promptPassword(const QString &caption, const QString &attempt, QString *typed) = 0;
    // Hourglass on or off (the nesting is handled by beginWait/endWait).
    virtual void setWaitCursor(bool on) = 0;
    // Progress of a long task: bar 0..n-1 of the current task, value out of maximum.
    virtual void progressBegin(const QString &title, const QStringList &bars) { Q_UNUSED(title); Q_UNUSED(bars); }
    virtual void progressSet(int bar, qint64 value, qint64 maximum) { Q_UNUSED(bar); Q_UNUSED(value); Q_UNUSED(maximum); }
    virtual void progressEnd() {}

    // Message boxes built on messageBox(): the kind gives the caption and the
    // icon. showMessage captions "Pregunta" for a confirmation, messageDialog
    // "Confirmación" (both callers' texts are kept as they were). The default
    // answer as for messageBox() (with {Yes, Cancel}, mrCancel names "No").
    int showMessage(const QString &text, int kind, MsgDlgButtons buttons, int defaultAnswer = mrNone);
    int messageDialog(const QString &text, MsgDlgType type, MsgDlgButtons buttons, int defaultAnswer = mrNone);
    // The box as the classic flags (MessageBoxes.h): one button set plus one icon.
    int flagsBox(const QString &text, const QString &caption, unsigned flags, int defaultAnswer = mrNone);

    // The answers of a button set, in the order its buttons are shown.
    static QList<int> boxAnswers(BoxButtons buttons);
    // The answer Enter gives on that box: `defaultAnswer` when the box has
    // such a button, else its first button's.
    static int boxDefault(BoxButtons buttons, int defaultAnswer);
    // flagsBox with caption "Error" and the error icon.
    int errorBox(const QString &text, unsigned flags = 0);

    // Nested hourglass: shown by the first begin, hidden by the last end.
    void beginWait();
    void endWait();
    int waitNesting() const { return m_waitCount; }

    // Three attempts at a password; true when the expected one was typed (case counts).
    bool askPassword(const QString &caption, const QString &expected);
    // The same three attempts, each typed text judged by `accept` (for a stored hash).
    bool askPassword(const QString &caption, const std::function<bool(const QString &typed)> &accept);

private:
    int m_waitCount = 0;
};

// Prompts with no one to ask: the texts go to stderr, questions get the
// answer that changes least (No, Cancel, Abort), passwords are refused.
// For command-line tools and for objects built without a window.
class HeadlessPrompts final : public UserPrompts
{
public:
    int messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                   int defaultAnswer = mrNone) override;
    bool askYesNo(const QString &caption, const QString &text, const QString &detail,
                  int defaultAnswer = mrYes) override;
    void showInfo(const QString &caption, const QString &text, const QString &detail) override;
    void showError(const QString &text, const QString &detail) override;
    bool promptPassword(const QString &caption, const QString &attempt, QString *typed) override;
    void setWaitCursor(bool on) override;
};

// The hourglass for the length of a scope.
class WaitCursor
{
public:
    explicit WaitCursor(UserPrompts &prompts) : m_prompts(prompts) { m_prompts.beginWait(); }
    ~WaitCursor() { m_prompts.endWait(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    UserPrompts &m_prompts;
};
