#pragma once

// The replace window of the register ("Reemplazar").

#include "ui/widgets/ToolWindows.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class AccountSession;
class RegisterNavigator;
struct Operation;

// The fields of the replace window, by index of "En el campo".
enum ReplaceField { ReplaceType = 0, ReplacePayee, ReplaceCat, ReplaceSCat, ReplaceNote };

// Replaces in one operation the field whose whole value equals `search`
// (letter case ignored) by `replacement`. A split operation's category and
// subcategory are those of its lines: every matching line is changed (cut to
// its 30 characters). True when something matched and was replaced.
bool replaceInOperation(Operation &op, const QString &search, const QString &replacement, int field);

// "Reemplazar": replaces a whole field value in one operation or in all.
class ReplaceWindow : public ToolDialog
{
    Q_OBJECT
public:
    ReplaceWindow(AccountSession &session, RegisterNavigator &navigator,
                  QWidget *parent = nullptr);

    // The register row (1 = the first) where the next replacement starts.
    int replaceRow() const { return m_replaceRow; }

    // Replaces from replaceRow(): in the first matching row only, or in every
    // matching row to the end when `all`. Returns the number of rows changed;
    // -1 when the replacement was refused.
    int searchReplace(const QString &search, const QString &replacement, bool all, int field);

protected:
    void formShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void searchTextChanged();
    void replaceOne();
    void replaceAll();

    AccountSession &m_session;
    RegisterNavigator &m_navigator;
    int m_replaceRow = 1;

    QLineEdit *m_textEdit = nullptr;
    QLineEdit *m_replacementEdit = nullptr;
    QComboBox *m_fieldCombo = nullptr;
    QPushButton *m_replaceButton = nullptr;
    QPushButton *m_replaceAllButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
