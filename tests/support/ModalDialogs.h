// Drives the modal dialogs a command under test runs: the step is queued before the command and runs once the dialog is up.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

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
