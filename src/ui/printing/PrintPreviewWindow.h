#pragma once

// "Vista preliminar": the pages of a printout on screen, one at a time, with
// the page and zoom lists, printing of all pages or of the page shown, and
// the page set-up. The page is drawn by the printout's own routine, so what
// is seen is what is printed. The zoom is kept in the machine-wide setting
// "PreviewZoom" (the index of the zoom entry).

#include "printing/PageSink.h"

#include <QDialog>
#include <QImage>
#include <QPrinter>
#include <functional>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QScrollArea;
class QStatusBar;
class QToolBar;
class Settings;
class PreviewPaintArea;
class UserPrompts;

class PrintPreviewWindow : public QDialog
{
    Q_OBJECT
public:
    // `printout` must outlive the window; `settings` may be null (no stored zoom);
    // `prompts` carry the messages of the print commands.
    PrintPreviewWindow(UserPrompts &prompts, const printing::Printout &printout, Settings *settings, QWidget *parent = nullptr);

    static constexpr int kDefaultZoom = 14;   // "100 %"
    static QStringList zoomEntries();
    // The zoom factor of an entry's text ("75 %" gives 0.75); 1 for none.
    static double zoomFactor(const QString &entry);

    int currentPage() const;     // from 0
    double zoom() const;
    // The sheet of the page shown, in screen pixels at the zoom.
    QSize paintSize() const;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void buildPages();
    void updatePageLabels();
    void applyZoom();

    void printAll();
    void printCurrentPage();
    void configure();

    UserPrompts &m_prompts;
    const printing::Printout &m_printout;
    QPrinter m_ownPrinter{QPrinter::HighResolution}; // the page set-up of a preview that no window keeps a printer for
    Settings *m_settings;
    QToolBar *m_toolBar = nullptr;
    QComboBox *m_pageCombo = nullptr;
    QLabel *m_pageCountLabel = nullptr;        // "de  N"
    QComboBox *m_zoomCombo = nullptr;
    QAction *m_printAllAction = nullptr;  // "Imprimir todo"
    QAction *m_printPageAction = nullptr; // "Imprimir página"
    QAction *m_configureAction = nullptr; // "Configurar"
    QAction *m_closeAction = nullptr;     // "Cerrar"
    QScrollArea *m_scrollArea = nullptr;
    PreviewPaintArea *m_paintArea = nullptr;
    QMenu *m_previewMenu = nullptr;
    QStatusBar *m_statusBar = nullptr;
    QLabel *m_statusLabel = nullptr;
};

// The paint area: the page shown, drawn at the zoom, white with a frame and
// a shadow.
class PreviewPaintArea : public QWidget
{
    Q_OBJECT
public:
    PreviewPaintArea(const printing::Printout &printout, QWidget *parent = nullptr);

    void showPage(int page, double zoom);
    int page() const { return m_page; }
    // The picture of the page at the current size (rendered on first need).
    const QImage &pageImage();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const printing::Printout &m_printout;
    int m_page = 0;
    double m_zoom = 1;
    QImage m_image;
    int m_imagePage = -1;
};
