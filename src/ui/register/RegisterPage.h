#pragma once

// The account page: the register of the open account with its model, the
// balance panel under it, and the left-hand panel of balances, filter state
// and quick search. It follows the account session (emptied when the records
// are, refilled when an account was read) and owns the register's filter.

#include "register/FilterCriteria.h"
#include "ui/register/RegisterNavigator.h"
#include "register/RegisterWalk.h"

#include <QWidget>
#include <functional>

class AccountSession;
class BalanceGrid;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class RegisterDelegate;
class RegisterModel;
struct MainSettings;

class RegisterPage : public QWidget, public RegisterNavigator
{
    Q_OBJECT

public:
    RegisterPage(AccountSession &session, QWidget *parent = nullptr);
    ~RegisterPage() override;

    // ---- The register as the windows working on its rows see it ----------
    RegisterModel *registerModel() const override { return m_model; }
    QTableView *registerView() const override { return m_view; }
    int currentRegisterRow() const override;
    Operation *currentOperation() const override;
    void selectRegisterRow(int row) override;
    void selectOperation(const Operation *op) override;
    // Refills the register and its balances (sorted again when `resort`).
    void refreshRegister(bool resort) override;
    // The balance cell of the counter-value follows the current row.
    void registerRowClicked() override;
    QString pointingDate() const override;
    RegisterFilter &registerFilter() override { return m_filter; }
    QString finalBalanceText() const override;
    const RegisterWalk &lastWalk() const override { return m_walk; }

    // ---- What the main window gives it ------------------------------------
    // The pop-up menu of the rows and of "Más opciones".
    void setPopupMenu(QMenu *menu) { m_popup = menu; }
    // The date an operation pointed now takes (the reconciliation's); today when unset.
    void setPointingDateSource(std::function<QString()> source) { m_pointingDate = std::move(source); }
    // The colours, date format, grid lines and view of the options.
    void applySettings(const MainSettings &options);
    // One line or three per operation; the three-line rows `lineHeight` high
    // (the "HLine" setting) or more, when the register's font needs it.
    void setThreeLineView(bool threeLines, int lineHeight);
    // The column widths for a window `windowWidth` wide.
    void resizeColumns(int windowWidth, bool gridLines);
    // Sorts by `order` and selects the last row (the first for dates descending).
    void sortBy(int order);
    // The sort arrow on the heading of the register's order (none when that order has no heading).
    void showSortMark();
    // The quick search starts again at the first row.
    void restartQuickSearch() { m_quickSearchRow = 1; }
    int quickSearchRow() const { return m_quickSearchRow; }
    // "Conciliado el" and "Modificado el" of the open account (emptied when there is none).
    void showAccountDates(const QString &reconciled, const QString &modified);

signals:
    // A heading that sorts was clicked: the order it asks for.
    void sortRequested(int order);
    // The view was resized.
    void viewResized();
    // The rows were filled again (the record count changed).
    void refilled();
    // The current row changed (-1 for none).
    void currentRowShown(int row);
    // The difference between the pointed balance and the statement ("%.2f";
    // empty without an account), for the reconciliation window.
    void differenceChanged(const QString &text);

private:
    void build();
    // The rows' height for the view and the register's font.
    void layOutRows();
    void clear();
    void showWalk(const RegisterWalk &walk);
    void showNoBalances();
    void quickSearch();

    AccountSession &m_session;
    RegisterFilter m_filter;
    RegisterWalk m_walk;
    RegisterModel *m_model = nullptr;
    RegisterDelegate *m_delegate = nullptr;
    QTableView *m_view = nullptr;
    BalanceGrid *m_balanceGrid = nullptr;
    QLabel *m_balance = nullptr;
    QLabel *m_balanceMarked = nullptr;
    QLabel *m_balanceToday = nullptr;
    QLabel *m_balanceValue = nullptr;
    QLabel *m_reconciledOn = nullptr;
    QLabel *m_modifiedOn = nullptr;
    QLabel *m_filterState = nullptr;
    QLineEdit *m_quickSearchEdit = nullptr;
    QMenu *m_popup = nullptr;
    std::function<QString()> m_pointingDate;
    int m_quickSearchRow = 1;
};
