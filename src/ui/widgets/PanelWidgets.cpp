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
