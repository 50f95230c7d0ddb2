#pragma once

#include "app/Application.h"

class QLabel;

// The program's own about window: the simple one with the program's picture,
// its rights notice, and a memo holding the legal notice and the credits.
class ProgramAboutDialog : public AboutDialog
{
    Q_OBJECT
public:
    explicit ProgramAboutDialog(UserPrompts &prompts, Settings *settings = nullptr, QWidget *parent = nullptr);

    static QString noticeText();
    static QString memoText();

private:
    QLabel *m_logoLabel = nullptr;
    QLabel *m_noticeLabel = nullptr;
};
