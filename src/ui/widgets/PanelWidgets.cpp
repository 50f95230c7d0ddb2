#include "PanelWidgets.h"

#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

QFrame *panelSectionTitle(const QString &text, int topMargin)
{
    auto *f = new QFrame;
    auto *l = new QVBoxLayout(f);
    l->setContentsMargins(0, topMargin, 0, 2);
    auto *t = new QLabel(text);
    QFont font = t->font();
    font.setBold(true);
    t->setFont(font);
    t->setStyleSheet(QStringLiteral("color: #1F4F8A;"));
    l->addWidget(t);
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    l->addWidget(line);
    return f;
}

QLabel *boldPanelLabel(const QString &text)
{
    auto *l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QLabel *panelPageTitle(const QString &text)
{
    QLabel *title = boldPanelLabel(text);
    QFont f = title->font();
    f.setPointSizeF(f.pointSizeF() * 1.3);
    title->setFont(f);
    title->setStyleSheet(QStringLiteral("color: #1F4F8A;"));
    return title;
}
