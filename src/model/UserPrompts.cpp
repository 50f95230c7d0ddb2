#include "UserPrompts.h"

#include <cstdio>

namespace {
class HeadlessUi final : public UserPrompts
{
public:
    int messageBox(const QString &text, const QString &caption, BoxIcon, BoxButtons buttons) override
    {
        std::fprintf(stderr, "[%s] %s\n", qPrintable(caption), qPrintable(text));
        switch (buttons) {
        case BoxButtons::Ok: return mrOk;
        case BoxButtons::OkCancel: return mrCancel;
        case BoxButtons::YesNo: return mrNo;
        case BoxButtons::YesNoCancel: return mrCancel;
        case BoxButtons::RetryCancel: return mrCancel;
        case BoxButtons::AbortRetryIgnore: return mrAbort;
        }
        return mrOk;
    }
    bool askYesNo(const QString &caption, const QString &text, const QString &detail) override
    {
        std::fprintf(stderr, "[%s] %s %s\n", qPrintable(caption), qPrintable(text), qPrintable(detail));
        return false;
    }
    void showInfo(const QString &caption, const QString &text, const QString &detail) override
    {
        std::fprintf(stderr, "[%s] %s %s\n", qPrintable(caption), qPrintable(text), qPrintable(detail));
    }
    void showError(const QString &text, const QString &detail) override
    {
        std::fprintf(stderr, "[Error] %s %s\n", qPrintable(text), qPrintable(detail));
    }
    bool promptPassword(const QString &, const QString &, QString *) override { return false; }
    void setWaitCursor(bool) override {}
};

HeadlessUi g_headless;
UserPrompts *g_ui = &g_headless;
int g_waitCount = 0;
} // namespace

UserPrompts *Ui() { return g_ui; }

void setUi(UserPrompts *hooks) { g_ui = hooks ? hooks : &g_headless; }

int ShowMessageKind(const QString &text, int kind, MsgDlgButtons buttons)
{
    BoxButtons box;
    const bool yesCancelOnly = buttons == (mbYes | mbCancel);
    if (yesCancelOnly)
        box = BoxButtons::YesNo;
    else if (buttons == (mbOK | mbCancel))
        box = BoxButtons::OkCancel;
    else if (buttons == (mbYes | mbNo | mbCancel))
        box = BoxButtons::YesNoCancel;
    else if (buttons & mbOK)
        box = BoxButtons::Ok;
    else if (buttons & mbYes)
        box = BoxButtons::YesNo;
    else
        box = BoxButtons::Ok;

    QString caption;
    BoxIcon icon;
    switch (kind) {
    case mtWarning: caption = QStringLiteral("Advertencia"); icon = BoxIcon::Warning; break;
    case mtError: caption = QStringLiteral("Error"); icon = BoxIcon::Error; break;
    case mtInformation: caption = QStringLiteral("Información"); icon = BoxIcon::Information; break;
    case mtConfirmation: caption = QStringLiteral("Pregunta"); icon = BoxIcon::Question; break;
    default: caption = QStringLiteral("?"); icon = BoxIcon::None; break;
    }
    int result = g_ui->messageBox(text, caption, icon, box);
    // With {Yes, Cancel} the box shows Yes/No and No stands for Cancel.
    if (yesCancelOnly && result == mrNo)
        result = mrCancel;
    return result;
}

int showMessageDlg(const QString &text, MsgDlgType type, MsgDlgButtons buttons, int)
{
    BoxButtons box = BoxButtons::Ok;
    if ((buttons & mbYes) && (buttons & mbNo) && (buttons & mbCancel))
        box = BoxButtons::YesNoCancel;
    else if ((buttons & mbYes) && (buttons & mbNo))
        box = BoxButtons::YesNo;
    else if ((buttons & mbOK) && (buttons & mbCancel))
        box = BoxButtons::OkCancel;
    else if ((buttons & mbRetry) && (buttons & mbCancel))
        box = BoxButtons::RetryCancel;
    else if (buttons & mbAbort)
        box = BoxButtons::AbortRetryIgnore;
    QString caption;
    BoxIcon icon;
    switch (type) {
    case mtWarning: caption = QStringLiteral("Advertencia"); icon = BoxIcon::Warning; break;
    case mtError: caption = QStringLiteral("Error"); icon = BoxIcon::Error; break;
    case mtInformation: caption = QStringLiteral("Información"); icon = BoxIcon::Information; break;
    case mtConfirmation: caption = QStringLiteral("Confirmación"); icon = BoxIcon::Question; break;
    default: caption = QStringLiteral("VLK Talvera"); icon = BoxIcon::None; break;
    }
    return g_ui->messageBox(text, caption, icon, box);
}

void beginWait()
{
    if (g_waitCount == 0)
        g_ui->setWaitCursor(true);
    ++g_waitCount;
}

void endWait()
{
    if (g_waitCount <= 0)
        return;
    --g_waitCount;
    if (g_waitCount == 0)
        g_ui->setWaitCursor(false);
}

int WaitNesting() { return g_waitCount; }

bool askPassword(const QString &caption, const QString &expected)
{
    return askPassword(caption, [&expected](const QString &typed) { return typed == expected; });
}

bool askPassword(const QString &caption, const std::function<bool(const QString &typed)> &accept)
{
    QString attempt = QStringLiteral("1er intento");
    for (int i = 1; i <= 3; ++i) {
        QString typed;
        if (!g_ui->promptPassword(caption, attempt, &typed))
            return false;
        if (accept(typed))
            return true;
        ShowMessageKind(QStringLiteral("¡Contraseña incorrecta!"), mtInformation, mbOK);
        attempt = QStringLiteral("%1º intento").arg(i + 1);
    }
    return false;
}
