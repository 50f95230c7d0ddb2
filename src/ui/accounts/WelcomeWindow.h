#pragma once

// "Bienvenido": the main tasks, a quick-open list of the accounts by group
// with their balances, the notes falling due and a bar chart of the
// balances. Built fresh each time from data gathered beforehand; it closes
// with the user's choice, which the caller then carries out.

#include "accounts/WelcomeData.h"

#include <QColor>
#include <QDialog>

class QChartView;
class QListWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class WelcomeWindow : public QDialog
{
    Q_OBJECT
public:
    enum class Choice { None, NewAccount, OpenAccount, BackupAll, Help, Quit, OpenFile, ShowNote };

    struct Look
    {
        QColor panel = QColor(0xA6, 0xCA, 0xF0);       // the caption bars
        QColor backgroundTop = QColor(0xA6, 0xCA, 0xF0);
        QColor backgroundBottom = QColor(0xEA, 0xED, 0xF4);
        QColor select = QColor(0x6B, 0x80, 0xAD);      // the selected note
        QColor fontSelect = Qt::white;
        bool highColor = true;                         // the chart's 16 colours, else 8
    };

    // `dataFolder` is where the listed files are.
    WelcomeWindow(const WelcomeData &data, const QString &dataFolder, const Look &look, QWidget *parent = nullptr);

    Choice choice() const { return m_choice; }
    QString chosenFile() const { return m_file; }   // OpenFile: the full path
    QString chosenNote() const { return m_note; }   // ShowNote: the note's name

    QChartView *chartView() const { return m_chartView; }

signals:
    // F1: the caller shows the program's help; the window stays open.
    void helpRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The account of a row of the list: closes the window with it when its
    // file is there; a group row or a vanished file does nothing.
    void openRow(QTreeWidgetItem *item);
    // The note of a row of the notes list; the window closes in any case.
    void showNoteRow(int row);
    QWidget *captionBar(const QString &text);
    QWidget *buildTasks();
    void fillList(const QList<WelcomeRow> &rows);
    void fillNotes(const QStringList &names);
    QWidget *buildChart(const QList<WelcomeBar> &bars);
    void finish(Choice choice);

    QString m_dataFolder;
    Look m_look;
    Choice m_choice = Choice::None;
    QString m_file;
    QString m_note;
    QChartView *m_chartView = nullptr;
    QToolButton *m_newAccountButton = nullptr;
    QToolButton *m_openAccountButton = nullptr;
    QToolButton *m_backupButton = nullptr;
    QToolButton *m_helpButton = nullptr;
    QToolButton *m_quitButton = nullptr;
    QTreeWidget *m_accountTree = nullptr;
    QListWidget *m_notesList = nullptr;
};
