#pragma once

#include "session/ProgramOptions.h"
#include "model/UserPrompts.h"

#include <QDialog>
#include <QFrame>
#include <optional>
#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class ListBox;
class SpinEdit;

// A colour sample of the appearance page: its caption drawn on its colour.
// A click opens the colour dialog; the frame looks pressed while the left
// button is held on it.
class ColorSample : public QFrame
{
    Q_OBJECT
public:
    ColorSample(const QString &caption, QWidget *parent = nullptr);
    ColorValue value() const { return m_value; }
    void setValue(ColorValue value);
    // The colour of the caption (by default black or white, whichever reads better).
    void setTextValue(std::optional<ColorValue> value);
    QString caption() const { return m_caption; }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    QSize sizeHint() const override;

private:
    QString m_caption;
    ColorValue m_value = 0;
    std::optional<ColorValue> m_text;
    bool m_down = false;
};

// "Opciones generales del programa": the program options on six pages chosen
// from the list on the left (general, folders, sounds, appearance, program
// password, AEB 43 concepts). It only edits the fields: OK checks them and
// closes; the caller stores and applies them.
class OptionsDialog : public QDialog
{
    Q_OBJECT
public:
    // `currentDataPath`: the data folder of the run (it is not checked again
    // unless it changes); `selection`: the program's selection colours for the
    // page list; `playSound`: plays a sound file the way the program does;
    // `prompts`: the messages and the question of the dialog.
    OptionsDialog(UserPrompts &prompts, const ProgramOptionFields &fields, const QString &currentDataPath, const MainSettings &selection,
                  std::function<void(const QString &)> playSound, QWidget *parent = nullptr);

    // The fields as they stand.
    ProgramOptionFields fields() const;

    // The outside dialogs, replaceable (tests): a folder (empty = cancelled),
    // a colour (invalid = cancelled), a WAV file (empty = cancelled).
    std::function<QString(const QString &title, const QString &start)> chooseFolder;
    std::function<QColor(const QColor &start)> chooseColor;
    std::function<QString(const QString &start)> chooseWavFile;

    // The page list and the pages, in the order of the list.
    enum Page { General, Folders, Sound, Appearance, Password, Aeb43 };
    void showPage(Page page);
    Page currentPage() const;

    // What the "Cambiar" buttons do once a folder is chosen: the folder rules
    // applied (a refusal is said and the edit keeps its text). True when taken.
    bool chooseDataFolder(const QString &folder);
    bool chooseSaveFolder(const QString &folder);
    bool chooseSimulationFolder(const QString &folder);
    bool chooseStatementFolder(const QString &folder);

protected:
    void showEvent(QShowEvent *e) override;

private:
    void okClicked();
    void restoreDefaults();
    void autoSaveToggled();
    void testSound();
    void clearSound();
    void browseSound();
    QWidget *page(const QString &title, QLayout *content);
    void showPageOf(QWidget *field);
    void pageChanged();
    bool takeFolder(OptionFolder which, QLineEdit *edit, const QString &folder);
    void browseFolder(OptionFolder which, QLineEdit *edit, const QString &title);
    void pickColor(ColorSample *panel);
    void setColorPanels(const ProgramOptionFields &f);
    void setGeneralPage(const ProgramOptionFields &f);
    void fillConcepts(const QList<ConceptRow> &rows);
    void keepSpareConceptRow();

    UserPrompts &m_prompts;
    ProgramOptionFields m_initial;
    QString m_currentDataPath;
    std::function<void(const QString &)> m_playSound;
    bool m_shown = false;

    ListBox *m_pageList = nullptr;
    QStackedWidget *m_pages = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_defaultsButton = nullptr;

    QCheckBox *m_showBalancesCheck = nullptr;
    QComboBox *m_dateFormatCombo = nullptr;
    QCheckBox *m_markedAlertCheck = nullptr;
    QCheckBox *m_completeListsCheck = nullptr;
    SpinEdit *m_noteDaysSpin = nullptr;
    QCheckBox *m_confirmExitCheck = nullptr;
    SpinEdit *m_chequeDigitsSpin = nullptr;
    QCheckBox *m_hideZeroCheck = nullptr;
    QCheckBox *m_chartGroupCheck = nullptr;
    SpinEdit *m_chartGroupPercentSpin = nullptr;
    QCheckBox *m_welcomeCheck = nullptr;

    QLineEdit *m_dataFolderEdit = nullptr;
    QPushButton *m_changeDataFolderButton = nullptr;
    QCheckBox *m_autoSaveCheck = nullptr;
    QLineEdit *m_saveFolderEdit = nullptr;
    QPushButton *m_changeSaveFolderButton = nullptr;
    QLineEdit *m_simulationFolderEdit = nullptr;
    QPushButton *m_changeSimulationFolderButton = nullptr;
    QLineEdit *m_statementFolderEdit = nullptr;
    QPushButton *m_changeStatementFolderButton = nullptr;

    QLineEdit *m_soundFileEdit = nullptr;
    QPushButton *m_testSoundButton = nullptr;
    QPushButton *m_noSoundButton = nullptr;
    QPushButton *m_browseSoundButton = nullptr;
    QCheckBox *m_soundsCheck = nullptr;

    SpinEdit *m_rowHeightSpin = nullptr;
    ColorSample *m_oddRowSample = nullptr;
    ColorSample *m_evenRowSample = nullptr;
    ColorSample *m_selectedRowSample = nullptr;
    ColorSample *m_selectedFontSample = nullptr;
    ColorSample *m_gradientStartSample = nullptr;
    ColorSample *m_gradientEndSample = nullptr;
    QCheckBox *m_gradientCheck = nullptr;
    QCheckBox *m_gridLinesCheck = nullptr;

    QGroupBox *m_passwordGroup = nullptr;
    QLineEdit *m_passwordEdit = nullptr;
    QLineEdit *m_passwordConfirmEdit = nullptr;

    QTableWidget *m_conceptsTable = nullptr;
};
