#pragma once

// A page's PrintablePage as a small object among the page's children: what
// the page prints is given as a function, so that a page object that is not
// itself among the page widget's children (it builds the content) can still
// answer the print command.

#include "ui/printing/PrintablePage.h"

#include <QObject>
#include <functional>

class PagePrinter : public QObject, public PrintablePage
{
    Q_OBJECT
public:
    PagePrinter(QObject *page, std::function<void()> print) : QObject(page), m_print(std::move(print))
    {
        setObjectName(QStringLiteral("PagePrinter"));
    }
    void printPage() override
    {
        if (m_print)
            m_print();
    }

private:
    std::function<void()> m_print;
};
