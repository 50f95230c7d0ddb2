#pragma once

#include "exporting/ExportWriter.h"

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QString>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class ExportPeriodBox;
class AccountSession;
struct Workspace;

// Asks for a colour starting from `initial`: the colour chosen, or an invalid one.
using ColorChooser = std::function<QColor(QWidget *parent, const QColor &initial)>;

// A colour swatch of the XML export dialog: a click opens the colour dialog
// on its colour; pressing the left button lowers its bevel, releasing raises it.
class ColorPanel : public QFrame
{
    Q_OBJECT
public:
    ColorPanel(const QColor &color, QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    // What a click opens to choose the colour (the colour dialog unless
    // another chooser is given).
    void setColorChooser(ColorChooser chooser);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QColor m_color;
    ColorChooser m_chooseColor;
};

// "Exportar la cuenta a formato XML": the period, the file, and the viewer
// page's options (title, lines per page, colours). It writes nothing: the
// caller reads FileName and the period fields, and the viewer options from
// the controls, after OK.
class XmlExportDialog : public QDialog
{
    Q_OBJECT

public:
    XmlExportDialog(const AccountSession &session, const Workspace &workspace, QWidget *parent = nullptr);

    // Results, set by OK.
    QString FileName;
    bool UsePeriod = false;
    QDate DateFrom;
    QDate DateTo;
    bool periodEnabled = true;

    // Called before showing by the exports that write no operations.
    void disablePeriod();
    // The colour chooser of the four colour swatches.
    void setColorChooser(const ColorChooser &chooser);

    // After OK: the viewer page's options as the controls hold them.
    XmlViewerOptions viewerOptions() const;
    // After OK: where the viewer page goes, or empty when none is to be
    // written. It goes beside the XML file, never over it; an existing page
    // is replaced only when the user agrees (the dialog asked about the XML
    // file only).
    QString viewerPageToWrite() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void formShow();
    void viewerToggled();

    const AccountSession &m_session;
    const Workspace &m_workspace;
    QList<QWidget *> m_viewerControls;
    QString m_chosenFile;   // the file last chosen with the button (its replacement was asked then)
    ExportPeriodBox *m_periodBox = nullptr;
    QLineEdit *m_fileEdit = nullptr;
    QPushButton *m_fileButton = nullptr;    // "Nombre del archivo"
    QCheckBox *m_viewerCheck = nullptr;       // write the viewer page
    QLineEdit *m_titleEdit = nullptr;       // its title
    QSpinBox *m_linesSpin = nullptr;         // lines per page, 0 for all
    ColorPanel *m_pageColorPanel = nullptr; // page background
    ColorPanel *m_headerColorPanel = nullptr; // header cells' background
    ColorPanel *m_headerTextColorPanel = nullptr; // header cells' text
    ColorPanel *m_tableColorPanel = nullptr;// table background
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;  // "&Cancelar"
    QPushButton *m_helpButton = nullptr;    // "A&yuda"

    void okClicked();
    void fileClicked();
};
