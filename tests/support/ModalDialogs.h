// Drives the modal dialogs a command under test runs: the step is queued before the command and runs once the dialog is up.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>
#include <memory>

// Runs `step` on the first shown top-level window of type T (a modal dialog
// that the code under test is about to run), as soon as it is up.
template <class T>
void whenShown(std::function<void(T *)> step)
{
    auto tries = std::make_shared<int>(0);
    auto attempt = std::make_shared<std::function<void()>>();
    *attempt = [step, tries, attempt] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *t = qobject_cast<T *>(w); t && t->isVisible()) {
                step(t);
                *attempt = nullptr;
                return;
            }
        }
        if (++*tries < 500)
            QTimer::singleShot(10, *attempt);
    };
    QTimer::singleShot(0, *attempt);
}

// Runs a command while `script` drives the modal dialog of type T it opens
// (the dialog is cancelled afterwards unless the script closed it; another
// modal window that comes up instead is closed). Returns whether the dialog came up.
template <class T>
bool withDialog(const std::function<void()> &command, const std::function<void(T *)> &script)
{
    bool seen = false;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &timer, [&] {
        QPointer<T> d = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!d) {
            if (QWidget *m = QApplication::activeModalWidget())
                m->close();
            return;
        }
        seen = true;
        d->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(d));
        script(d);
        if (d && d->isVisible())
            d->reject();
    });
    timer.start(0);
    command();
    timer.stop();
    return seen;
}
