/*
 * One form serves every calculation: choosing a link on the list page makes selectCalculation
 * store the number and refill the same labels, fields and input filters. Field 0 is the optional
 * input and fields 1 to 4 are the required ones, an order shared by the labels, fields, filters
 * and the texts handed to the calculation. calculate passes those texts to run and shows its
 * result or its message. Copying and printing read the same fields and the result as it stands.
 */
#include "ui/tools/FinancialCalculatorDialog.h"

#include "printing/DialogPrintouts.h"
#include "ui/tools/NumberKeyFilter.h"
#include "ui/printing/PrintJob.h"
#include "model/UserPrompts.h"

#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

using namespace FinancialCalculator;

FinancialCalculatorDialog::FinancialCalculatorDialog(UserPrompts &prompts, std::function<void()> openDeskCalculator,
                                                     QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_openDesk(std::move(openDeskCalculator))
{
    setObjectName(QStringLiteral("FormPret"));
    setWindowTitle(QStringLiteral("Calculadora financiera"));
    auto *layout = new QVBoxLayout(this);
    m_pages = new QStackedWidget;
    // The order matters: the list becomes page 0 and the calculation page 1, the numbers that
    // onList, showList and selectCalculation rely on.
    m_pages->addWidget(buildList());
    m_pages->addWidget(buildCalculation());
    layout->addWidget(m_pages, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    auto *close = new QPushButton(QStringLiteral("Ce&rrar"));
    close->setObjectName(QStringLiteral("ButtonClose"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // this one instead of "Calcular".
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    layout->addLayout(bottom);
    showList();
    resize(620, 520);
}

QWidget *FinancialCalculatorDialog::buildList()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Tab1"));
    auto *l = new QVBoxLayout(page);
    auto *heading = new QLabel(QStringLiteral("Principal"));
    QFont big = heading->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.3);
    heading->setFont(big);
    l->addWidget(heading);
    for (const Group &g : groups()) {
        auto *h = new QLabel(g.heading);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        h->setContentsMargins(0, 8, 0, 2);
        l->addWidget(h);
        // Both ends of a group are included. Calculations count from 1 and m_links from 0, so
        // calculation 1 is kept at index 0 and the thirteenth at index 12. A group reaching
        // outside 1 to Count would write past the array.
        for (int n = g.first; n <= g.last; ++n) {
            auto *link = new QPushButton(calculation(n).link);
            link->setObjectName(QStringLiteral("Link%1").arg(n));
            link->setFlat(true);
            link->setAutoDefault(false);
            link->setCursor(Qt::PointingHandCursor);
            link->setStyleSheet(QStringLiteral("QPushButton { text-align: left; color: #0645ad; border: none; padding: 1px 12px; }"
                                               "QPushButton:hover { text-decoration: underline; }"));
            // n is captured by value, so each link keeps its own number after the loop has moved
            // on.
            connect(link, &QPushButton::clicked, this, [this, n] { selectCalculation(n); });
            m_links[size_t(n - 1)] = link;
            l->addWidget(link);
        }
    }
    l->addStretch();
    return page;
}

// Builds the form once, with the title, the labels and the result caption still empty;
// selectCalculation must fill them before the page is shown.
QWidget *FinancialCalculatorDialog::buildCalculation()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Tab2"));
    auto *l = new QVBoxLayout(page);
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("LabelType"));
    QFont big = m_title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.2);
    m_title->setFont(big);
    m_title->setWordWrap(true);
    l->addWidget(m_title);
    auto *grid = new QGridLayout;
    // Row k holds label, field and filter k. Field 4 takes whole numbers for good, as
    // selectCalculation changes the kind of filters 0 to 3 only.
    for (int k = 0; k < 5; ++k) {
        m_labels[size_t(k)] = new QLabel;
        m_edits[size_t(k)] = new QLineEdit;
        m_edits[size_t(k)]->setObjectName(QStringLiteral("Edit%1").arg(k));
        m_edits[size_t(k)]->setAlignment(Qt::AlignRight);
        m_edits[size_t(k)]->setMaximumWidth(180);
        // A mnemonic in the label's text moves the focus to the field beside it.
        m_labels[size_t(k)]->setBuddy(m_edits[size_t(k)]);
        m_filters[size_t(k)] = new NumberKeyFilter(m_edits[size_t(k)], k < 4 ? NumberKeyFilter::Kind::Decimal
                                                                            : NumberKeyFilter::Kind::Whole);
        grid->addWidget(m_labels[size_t(k)], k, 0);
        grid->addWidget(m_edits[size_t(k)], k, 1);
    }
    m_edits[0]->setToolTip(QStringLiteral("Esta zona es opcional"));
    // The label column takes the spare width, which keeps the fields at the right, above the
    // result.
    grid->setColumnStretch(0, 1);
    l->addLayout(grid);
    auto *resultHeading = new QLabel(QStringLiteral("Resultado"));
    QFont bold = resultHeading->font();
    bold.setBold(true);
    resultHeading->setFont(bold);
    resultHeading->setContentsMargins(0, 10, 0, 0);
    l->addWidget(resultHeading);
    auto *resultRow = new QHBoxLayout;
    m_resultCaption = new QLabel;
    m_resultCaption->setObjectName(QStringLiteral("LabelResult"));
    m_result = new QLineEdit;
    m_result->setObjectName(QStringLiteral("EditResult"));
    m_result->setReadOnly(true);
    m_result->setAlignment(Qt::AlignRight);
    m_result->setMaximumWidth(180);
    m_result->setContextMenuPolicy(Qt::NoContextMenu);
    resultRow->addWidget(m_resultCaption, 1);
    resultRow->addWidget(m_result);
    l->addLayout(resultRow);
    l->addStretch();

    auto *buttons = new QHBoxLayout;
    auto *calc = new QPushButton(QStringLiteral("&Calcular"));
    calc->setObjectName(QStringLiteral("ButtonCalculer"));
    // The other buttons are not auto-default, so Enter in a field runs the calculation.
    calc->setDefault(true);
    connect(calc, &QPushButton::clicked, this, &FinancialCalculatorDialog::calculate);
    auto *copy = new QPushButton(QStringLiteral("Co&piar"));
    copy->setObjectName(QStringLiteral("ButtonCopy"));
    copy->setAutoDefault(false);
    connect(copy, &QPushButton::clicked, this, &FinancialCalculatorDialog::copyResult);
    auto *print = new QPushButton(QStringLiteral("&Imprimir"));
    print->setObjectName(QStringLiteral("ButtonPrint"));
    print->setAutoDefault(false);
    connect(print, &QPushButton::clicked, this, &FinancialCalculatorDialog::printCalculation);
    auto *desk = new QPushButton(QStringLiteral("Calcula&dora"));
    desk->setObjectName(QStringLiteral("ButtonCalc"));
    desk->setAutoDefault(false);
    connect(desk, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the button does nothing.
        if (m_openDesk)
            m_openDesk();
    });
    auto *prior = new QPushButton(QStringLiteral("&Anterior"));
    prior->setObjectName(QStringLiteral("ButtonPrior"));
    prior->setAutoDefault(false);
    connect(prior, &QPushButton::clicked, this, &FinancialCalculatorDialog::showList);
    // The order of this list is the order of the buttons from left to right.
    for (QPushButton *b : {calc, copy, print, desk, prior})
        buttons->addWidget(b);
    buttons->addStretch();
    l->addLayout(buttons);
    return page;
}

bool FinancialCalculatorDialog::onList() const { return m_pages->currentIndex() == 0; }

// The fields and m_number are left as they are; it is selectCalculation that puts in new defaults.
void FinancialCalculatorDialog::showList() { m_pages->setCurrentIndex(0); }

// Prepares the form for one calculation and turns to it. Choosing the same calculation again also
// puts the defaults back in fields 1 to 4 and empties the result.
void FinancialCalculatorDialog::selectCalculation(int number)
{
    const Calculation &c = calculation(number);
    m_number = c.number;
    m_title->setText(c.title);
    m_resultCaption->setText(c.resultCaption);
    // A result of the previous calculation must not stand under the new caption.
    m_result->clear();
    m_labels[0]->setText(optionalLabel());
    // Label and field are hidden together; the later steps use the same flag to tell whether field
    // 0 counts.
    m_labels[0]->setVisible(c.hasOptionalInput);
    m_edits[0]->setVisible(c.hasOptionalInput);
    // The calculation's labels and defaults leave out the optional input, so entry k belongs to
    // field k + 1: entry 0 fills field 1 and entry 3 fills field 4. The filter loop further down
    // counts from field 0 instead.
    for (int k = 0; k < 4; ++k) {
        m_labels[size_t(k + 1)]->setText(c.labels[size_t(k)]);
        m_edits[size_t(k + 1)]->setText(c.defaults[size_t(k)]);
    }
    // Amounts are typed as in every amount field ("10.000"); rates take a
    // decimal comma; the last field a whole number.
    for (int k = 0; k < 4; ++k)
        m_filters[size_t(k)]->setKind(isAmountInput(c, k) ? NumberKeyFilter::Kind::Amount
                                                          : NumberKeyFilter::Kind::Decimal);
    // The page is turned first, so that the focus goes to a field on view. A hidden field 0 cannot
    // take it, so field 1 does when there is no optional input.
    m_pages->setCurrentIndex(1);
    (c.hasOptionalInput ? m_edits[0] : m_edits[1])->setFocus();
}

// The texts exactly as typed, at the index of their field. Field 0 is included even while hidden,
// which is why callers also look at hasOptionalInput.
std::array<QString, 5> FinancialCalculatorDialog::texts() const
{
    std::array<QString, 5> t;
    for (int k = 0; k < 5; ++k)
        t[size_t(k)] = m_edits[size_t(k)]->text();
    return t;
}

void FinancialCalculatorDialog::calculate()
{
    // An empty required field ends the call without a message and leaves the result line as it
    // was. Field 0 is not tested, being optional, and a field with nothing but spaces counts as
    // filled here.
    for (int k = 1; k <= 4; ++k)
        if (m_edits[size_t(k)]->text().isEmpty())
            return;
    const Calculation &c = calculation(m_number);
    std::array<QString, 5> t = texts();
    // The hidden field may still hold text typed for an earlier calculation, as selectCalculation
    // does not empty it, and that text must not enter this one.
    if (!c.hasOptionalInput)
        t[0].clear();
    const Result r = run(m_number, t);
    switch (r.status) {
    case Result::Ok:
        m_result->setText(r.text);
        break;
    // r.field is used as an index into the fields, so it must be 0 to 4. The focus moves after the
    // message, to the field that has to be corrected.
    case Result::InvalidInput:
        m_prompts.showMessage(r.message, mtError, mbOK);
        m_edits[size_t(r.field)]->setFocus();
        break;
    // No single field is to blame here, so the result is emptied and the focus goes to the first
    // visible field.
    case Result::Overflow:
    case Result::ArithmeticError:
        m_prompts.showMessage(r.message, mtError, mbOK);
        m_result->clear();
        (c.hasOptionalInput ? m_edits[0] : m_edits[1])->setFocus();
        break;
    }
}

// The result is taken from its line without calculating again. The flag goes along with the five
// texts because field 0 may be hidden and yet hold text.
void FinancialCalculatorDialog::copyResult()
{
    const Calculation &c = calculation(m_number);
    QApplication::clipboard()->setText(clipboardText(c, c.hasOptionalInput, texts(), m_result->text()));
    m_prompts.showMessage(copiedMessage(), mtInformation, mbOK);
}

// Kept apart from printCalculation so that the lines can be had without starting a printout.
QStringList FinancialCalculatorDialog::printedLines() const
{
    const Calculation &c = calculation(m_number);
    return printLines(c, c.hasOptionalInput, texts(), m_result->text());
}

void FinancialCalculatorDialog::printCalculation()
{
    runPrintout(m_prompts, this, printing::FinancialCalcPrintout(printedLines()));
}

void FinancialCalculatorDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would close the window on Escape, so on a calculation the key is handled here and
    // accepted. Other keys go on to QDialog, among them Enter, which clicks the default button
    // while that is visible.
    if (event->key() == Qt::Key_Escape && !onList()) {
        showList();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
