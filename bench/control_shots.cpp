// Pictures of the small controls, for a look by eye (not a test):
//   QT_QPA_PLATFORM=offscreen build/bench/control_shots FOLDER
// writes date-picker.png, calculator.png, controls.png and glyphs.png.

#include "tools/CalculatorEngine.h"
#include "ui/widgets/CalculatorPopup.h"
#include "ui/widgets/DateEdit.h"
#include "ui/widgets/DatePicker.h"
#include "ui/widgets/EdgeLine.h"
#include "ui/widgets/FieldButtons.h"
#include "ui/widgets/GradientPanel.h"
#include "ui/widgets/LinkLabel.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/SpinEdit.h"
#include "ui/widgets/AlignedEdit.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>
#include <cstdio>

namespace {
// Shows a window and waits until it is on screen (or a few seconds pass).
void showAndWait(QWidget &w)
{
    w.show();
    // The handle is null while the native window does not exist, so the loop asks for it again
    // each round.
    QWindow *window = w.windowHandle();
    // Each round handles events for about 10 ms at most, so 200 rounds end within roughly 2
    // seconds; a window still not exposed is pictured anyway.
    for (int i = 0; i < 200 && (!window || !window->isExposed()); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        window = w.windowHandle();
    }
    QCoreApplication::processEvents();
}

bool save(const QPixmap &picture, const QString &path)
{
    if (picture.save(path))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}
} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    // QApplication has already taken its own options out of argc and argv, so with "-platform
    // offscreen FOLDER" the folder is argv[1].
    if (argc < 2) {
        std::fprintf(stderr, "usage: control_shots FOLDER\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    bool ok = true;
    // Declared before the widgets that receive it, so it is destroyed after them.
    HeadlessPrompts prompts; // the shots show no message

    DatePicker cal;
    cal.setDateText(QStringLiteral("15/05/2024"));
    showAndWait(cal);
    // save stands to the left of && so that it runs even after an earlier failure; ok stays false
    // once one picture fails.
    ok = save(cal.grab(), out + QStringLiteral("/date-picker.png")) && ok;

    CalculatorPopup calc(prompts);
    showAndWait(calc);
    // Keys for 1234,5 + 10. No equals key follows, so the picture is taken with the addition still
    // open.
    for (CalcEngine::Key k : {CalcEngine::Key(1), CalcEngine::Key(2), CalcEngine::Key(3), CalcEngine::Key(4),
                              CalcEngine::Decimal, CalcEngine::Key(5), CalcEngine::Add, CalcEngine::Key(1),
                              CalcEngine::Key(0)})
        calc.handleKey(k);
    ok = save(calc.grab(), out + QStringLiteral("/calculator.png")) && ok;

    // The small controls together.
    QWidget sample;
    sample.setWindowTitle(QStringLiteral("Controles"));
    auto *layout = new QVBoxLayout(&sample);
    auto *panel = new GradientPanel(&sample);
    panel->setCaption(QStringLiteral("Panel con degradado"));
    panel->setMinimumHeight(28);
    panel->setBevelOuter(GradientPanel::bvRaised);
    layout->addWidget(panel);
    // Made without a parent: addLayout below hands it to the window's layout. The controls in it
    // are children of sample, which deletes them when main ends.
    auto *row = new QHBoxLayout;
    auto *date = new DateEdit(prompts, &sample);
    date->setText(QStringLiteral("15/05/2024"));
    row->addWidget(new QLabel(QStringLiteral("Fecha:"), &sample));
    row->addWidget(date);
    row->addWidget(createDatePickerButton(date, &sample));
    auto *amount = new AlignedEdit(prompts, &sample);
    amount->setAmountField(false);
    amount->setText(QStringLiteral("1234,56"));
    row->addWidget(new QLabel(QStringLiteral("Importe:"), &sample));
    row->addWidget(amount);
    row->addWidget(createCalculatorButton(amount, false, &sample));
    layout->addLayout(row);
    layout->addWidget(new EdgeLine(EdgeLine::bsBottomLine, &sample));
    layout->addWidget(new LinkLabel(QStringLiteral("Ver las operaciones"), &sample));
    auto *spin = new SpinEdit(&sample);
    spin->setRange(1, 31);
    layout->addWidget(spin);
    auto *list = new CheckListBox(&sample);
    list->addCheckItem(QStringLiteral("Cuenta corriente"), true);
    list->addCheckItem(QStringLiteral("Libreta de ahorro"));
    list->setMaximumHeight(60);
    layout->addWidget(list);
    showAndWait(sample);
    ok = save(sample.grab(), out + QStringLiteral("/controls.png")) && ok;

    // The field buttons' glyphs, enlarged.
    QPixmap glyphs(16 * 2 + 4, 16);
    // A new pixmap holds undefined pixels, so it is filled first. Its width of 36 is two 16-pixel
    // glyphs and a 4-pixel gap, which puts the second at x = 20.
    glyphs.fill(Qt::white);
    {
        // The block ends the painter before the pixmap is read for scaling.
        QPainter p(&glyphs);
        p.drawPixmap(0, 0, FieldButtons::calendarIcon().pixmap(16, 16));
        p.drawPixmap(20, 0, FieldButtons::calculatorIcon().pixmap(16, 16));
    }
    // Grows 36 by 16 to 288 by 128; the default fast scaling does not blend, so each pixel becomes
    // an 8 by 8 square.
    ok = save(glyphs.scaled(glyphs.size() * 8), out + QStringLiteral("/glyphs.png")) && ok;
    return ok ? 0 : 1;
}
