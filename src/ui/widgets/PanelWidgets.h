#pragma once

#include <QString>

class QFrame;
class QLabel;

// The title of a section of a page's left-hand panel: bold blue text over a sunken line.
QFrame *panelSectionTitle(const QString &text, int topMargin = 8);

// A label in bold.
QLabel *boldPanelLabel(const QString &text);
// The title at the top of a page's left-hand panel: larger bold blue text.
QLabel *panelPageTitle(const QString &text);

class QIcon;
class QLayout;
class QListWidget;
class QWidget;
class CategoryTree;

// One page of a settings dialog: its title in larger bold blue over a sunken
// line, then `content`, pushed to the top.
QWidget *titledSettingsPage(const QString &title, QLayout *content);

// Fills a list with the category names, keeping the chosen one chosen.
void refillCategoryList(QListWidget *list, const CategoryTree *tree);

// The icon of an entry in the page list of a settings dialog: a blue disc with a white chevron.
QIcon settingsListIcon();

class QAction;
class QPushButton;

// A page's button for a command of the main window: shown and enabled as the
// command is, and a click triggers it.
void followCommand(QPushButton *button, QAction *command);
