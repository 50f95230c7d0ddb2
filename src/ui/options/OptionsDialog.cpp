/*
 * Shows the program's general options in a modal dialog and collects what the user changes. The
 * list on the left drives a stack of pages, so the order of the list, of the stack and of the Page
 * values must agree. The constructor builds and connects the widgets, then loads them from the
 * given option record; fields() goes the other way, starting from a copy of that record. Folders
 * picked through a button pass the checks in takeFolder() before they reach their edit. Accepting
 * checks the collected values and closes the dialog but writes nothing, so the result has to be
 * taken from fields().
 */
#include "ui/options/OptionsDialog.h"

#include "ui/widgets/PanelWidgets.h"

#include "ui/accounts/BackupDialog.h"
#include "ui/widgets/DialogSound.h"
#include "model/FieldErrors.h"
#include "ui/widgets/ListBox.h"
#include "ui/widgets/SpinEdit.h"
#include "model/UserPrompts.h"
#include "ui/help/HelpViewer.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The name becomes the Qt object name, by which findChild() and style sheets reach the widget, so
// changing one can break a lookup. The widget has no parent yet; the layout it is later added to
// gives it one, and with it an owner.
QCheckBox *check(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

// The range and the text length are separate limits: low and high bound the value, while maxLength
// bounds the characters that can be typed.
SpinEdit *spin(const char *name, int low, int high, int maxLength = 3)
{
    auto *s = new SpinEdit;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    s->setFixedWidth(64);
    // The limit is set on the line edit inside the spin box, which is looked up as a child. With
    // maxLength 2, as for the 0 to 90 note days, a third digit can't be typed.
    if (QLineEdit *e = s->findChild<QLineEdit *>())
        e->setMaxLength(maxLength);
    return s;
}

// A read-only edit still takes setText(), so the browse buttons can fill it while the user can't
// type into it. Among the folders, the working folder's edit is the one created editable.
QLineEdit *folderEdit(const char *name, bool editable)
{
    auto *e = new QLineEdit;
    e->setObjectName(QString::fromLatin1(name));
    e->setReadOnly(!editable);
    e->setMinimumWidth(320);
    return e;
}

QPushButton *button(const char *name, const QString &caption)
{
    auto *b = new QPushButton(caption);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

// Puts widgets side by side in a plain container without margins, so that a row lines up with the
// single widgets above and below it. The container becomes the parent of the widgets.
QWidget *row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    for (QWidget *x : widgets)
        h->addWidget(x);
    // The stretch takes the spare width and keeps the widgets at their own size on the left. The
    // folder rows pass false, so that the path edit grows instead.
    if (stretch)
        h->addStretch(1);
    return w;
}

QLabel *wrapped(const QString &text)
{
    auto *l = new QLabel(text);
    l->setWordWrap(true);
    return l;
}

// A spin edit's value, or `fallback` when its text can't be read.
int spinValue(const SpinEdit *s, int fallback)
{
    // An emptied box gives ok == false and so the fallback, while "46" gives 46. No range is
    // applied here; a caller that needs one must bound the result itself.
    bool ok = false;
    const int v = s->cleanText().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

// ---- ColorSample ------------------------------------------------------------------------

ColorSample::ColorSample(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(caption)
{
    // The raised panel and the hand cursor make the sample look like a button; the mouse handlers
    // below switch the shadow to complete the effect.
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(34);
    setToolTip(QStringLiteral("Haga clic para cambiar el color"));
}

// Changes the background and schedules a repaint. No signal is emitted, so loading colours from
// code doesn't look like a click.
void ColorSample::setValue(ColorValue value)
{
    m_value = value;
    update();
}

// Sets a fixed caption colour. With std::nullopt the caption goes back to black or white, chosen
// from the background in paintEvent().
void ColorSample::setTextValue(std::optional<ColorValue> value)
{
    m_text = value;
    update();
}

// Caption width plus 30 pixels of room around it; the height equals the minimum height set in the
// constructor.
QSize ColorSample::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 30, 34);
}

void ColorSample::paintEvent(QPaintEvent *e)
{
    {
        // The inner block ends this painter before QFrame::paintEvent() starts its own, since two
        // painters can't be active on one widget at the same time.
        QPainter p(this);
        const QColor back = colorFromValue(m_value);
        // The contents rectangle leaves out the frame's border, which the base class draws
        // afterwards.
        p.fillRect(contentsRect(), back);
        // Without a fixed text colour the caption is chosen for contrast on a lightness scale of 0
        // to 255. Navy (0, 0, 128) has lightness 64 and gets white text; grey (200, 200, 200) has
        // 200 and gets black.
        const QColor text = m_text ? colorFromValue(*m_text) : (back.lightness() < 128 ? Qt::white : Qt::black);
        p.setPen(text);
        p.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
    QFrame::paintEvent(e);
}

// Pressing only arms the sample and sinks its frame; the click is decided on release.
void ColorSample::mousePressEvent(QMouseEvent *e)
{
    if (e->button() == Qt::LeftButton) {
        m_down = true;
        setFrameShadow(QFrame::Sunken);
    }
    QFrame::mousePressEvent(e);
}

void ColorSample::mouseReleaseEvent(QMouseEvent *e)
{
    // The m_down test ignores a release whose press did not start on this sample.
    if (e->button() == Qt::LeftButton && m_down) {
        // The state and the frame are reset before the signal goes out, because the connected
        // handler may open a modal colour dialog and the sample should not stay pressed behind it.
        m_down = false;
        setFrameShadow(QFrame::Raised);
        // Qt sends the release to the widget that got the press, even when the pointer has left
        // it. Dragging off the sample and letting go therefore cancels the click.
        if (rect().contains(e->position().toPoint()))
            emit clicked();
    }
    QFrame::mouseReleaseEvent(e);
}

// ---- OptionsDialog ---------------------------------------------------------------------

OptionsDialog::OptionsDialog(UserPrompts &prompts, const ProgramOptionFields &f, const QString &currentDataPath,
                             const MainSettings &selection, std::function<void(const QString &)> playSound,
                             QWidget *parent)
    : QDialog(parent), m_prompts(prompts), m_initial(f), m_currentDataPath(currentDataPath), m_playSound(std::move(playSound))
{
    // The order of this constructor matters: the widgets come first, then the connections, and the
    // values last, so that handlers triggered by loading find the widgets they touch.
    setObjectName(QStringLiteral("FormOptionP"));
    setWindowTitle(QStringLiteral("Opciones generales del programa"));
    setModal(true);

    // The three pickers are held as function members, so the dialog's logic can run with others in
    // their place. Their callers do nothing when a picker is empty. A cancelled folder or file
    // picker returns an empty string, a cancelled colour picker an invalid colour.
    chooseFolder = [this](const QString &title, const QString &start) {
        return QFileDialog::getExistingDirectory(this, title, start);
    };
    chooseColor = [this](const QColor &start) {
        return QColorDialog::getColor(start, this, QString());
    };
    chooseWavFile = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QStringLiteral("Seleccionar un archivo WAV"), start,
                                            QStringLiteral("Archivo WAV (*.wav)"));
    };

    // The row number is used directly as the stack index and as the Page value. A new entry needs
    // its page added to m_pages at the same position, and a matching Page value.
    const QStringList entries = {QStringLiteral("General"), QStringLiteral("Carpeta de trabajo"),
                                 QStringLiteral("Sonido"),  QStringLiteral("Apariencia"),
                                 QStringLiteral("Contraseña"), QStringLiteral("Importación N43")};
    m_pageList = new ListBox;
    m_pageList->setObjectName(QStringLiteral("ListOption"));
    m_pageList->setImages({settingsListIcon()});
    for (const QString &entry : entries) {
        auto *item = new QListWidgetItem(settingsListIcon(), entry, m_pageList);
        item->setSizeHint(QSize(0, 26));
    }
    m_pageList->setIconSize(QSize(16, 16));
    m_pageList->setFixedWidth(170);
    // The height fits all the rows without scrolling: six entries of 26 pixels make 156, plus the
    // frame above and below and 4 pixels to spare. The 26 must match the item size hint set in the
    // loop.
    m_pageList->setFixedHeight(int(entries.size()) * 26 + 2 * m_pageList->frameWidth() + 4);
    applySelectionColors(m_pageList, selection);

    m_pages = new QStackedWidget;
    m_pages->setObjectName(QStringLiteral("PageControl1"));

    // General.
    m_showBalancesCheck = check("CheckAffSolde",
                          QStringLiteral("Ver el saldo a continuación del nombre de la cuenta en la pantalla inicial"));
    // An entry shows a caption but carries the format string itself as its data; fields() reads
    // the data, so the captions can change freely.
    m_dateFormatCombo = new QComboBox;
    m_dateFormatCombo->setObjectName(QStringLiteral("ComboDateFormat"));
    for (const QString &format : shortDateChoices())
        m_dateFormatCombo->addItem(shortDateCaption(format), format);
    m_dateFormatCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_markedAlertCheck = check("CheckAlert_R", QStringLiteral("Advertir antes de modificar una operación marcada como (C)"));
    m_completeListsCheck =
        check("CheckListComplet", QStringLiteral("Completar automáticamente los listados de entrada de datos"));
    m_noteDaysSpin = spin("SpinNote", 0, 90, 2);
    m_confirmExitCheck = check("CheckExit", QStringLiteral("Solicitar confirmación antes de salir del programa"));
    m_chequeDigitsSpin = spin("SpinPrecChq", 0, 16, 2);
    m_hideZeroCheck =
        check("CheckAffCat", QStringLiteral("Ocultar los datos nulos en los gráficos, estados y presupuestos"));
    m_chartGroupCheck = check("CheckGraphiquesGroupData",
                                     QStringLiteral("Agrupar los datos de los gráficos por sectores, en los casos que"));
    m_chartGroupPercentSpin = spin("SpinGraphiquesGroupDataPercent", 0, 100, 3);
    m_welcomeCheck = check("chkWelcome", QStringLiteral("Mostrar la pantalla de bienvenida"));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(7);
        v->addWidget(m_showBalancesCheck);
        v->addWidget(row({new QLabel(QStringLiteral("Formato de visualización de la fecha en la pantalla")),
                          m_dateFormatCombo}));
        v->addWidget(m_markedAlertCheck);
        v->addWidget(m_completeListsCheck);
        v->addWidget(row({new QLabel(QStringLiteral("Verificar las notas hasta los")), m_noteDaysSpin,
                          new QLabel(QStringLiteral("días siguientes"))}));
        v->addWidget(m_confirmExitCheck);
        v->addWidget(row({new QLabel(QStringLiteral("Número mínimo de cifras en los nº de cheques:")), m_chequeDigitsSpin}));
        v->addWidget(m_hideZeroCheck);
        v->addWidget(m_chartGroupCheck);
        auto *indent = new QHBoxLayout;
        indent->addSpacing(22);
        indent->addWidget(row({new QLabel(QStringLiteral("no sobrepase el")), m_chartGroupPercentSpin,
                               new QLabel(QStringLiteral("% del total"))}));
        v->addLayout(indent);
        v->addWidget(m_welcomeCheck);
        m_pages->addWidget(page(QStringLiteral("General"), v));
    }
    // toggled also fires when code changes the box, but not when setChecked() leaves it as it was.
    // That is why setGeneralPage() sets the enabled state itself.
    connect(m_chartGroupCheck, &QCheckBox::toggled, m_chartGroupPercentSpin, &QWidget::setEnabled);

    // Folders.
    m_dataFolderEdit = folderEdit("EditDir", true);
    m_changeDataFolderButton = button("ButtonChangeDir", QStringLiteral("Cambiar"));
    m_autoSaveCheck = check("CheckSave", QStringLiteral("Al cerrar una cuenta, guardarla automáticamente en la carpeta"));
    m_saveFolderEdit = folderEdit("EditSave", false);
    m_changeSaveFolderButton = button("ButtonChangeSave", QStringLiteral("Cambiar"));
    m_simulationFolderEdit = folderEdit("EditSimulation", false);
    m_changeSimulationFolderButton = button("ButtonChangeDirSimulation", QStringLiteral("Cambiar"));
    m_statementFolderEdit = folderEdit("EditReleveCompte", false);
    m_changeStatementFolderButton = button("ButtonChangeReleveCompte", QStringLiteral("Cambiar"));
    for (QPushButton *b : {m_changeDataFolderButton, m_changeSaveFolderButton, m_changeSimulationFolderButton, m_changeStatementFolderButton})
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(6);
        v->addWidget(wrapped(QStringLiteral("Carpeta de trabajo (carpeta en la cual el programa busca las cuentas)")));
        v->addWidget(row({m_dataFolderEdit, m_changeDataFolderButton}, false));
        auto *note = wrapped(QStringLiteral(
            "Al cambiar de carpeta no se mueve ninguna cuenta: se copian los adjuntos y las notas a la nueva "
            "carpeta y se le indicará lo que queda en la anterior."));
        note->setStyleSheet(QStringLiteral("color: #555;"));
        v->addWidget(note);
        v->addSpacing(10);
        v->addWidget(m_autoSaveCheck);
        v->addWidget(row({m_saveFolderEdit, m_changeSaveFolderButton}, false));
        v->addSpacing(10);
        v->addWidget(wrapped(QStringLiteral("Carpeta por defecto de las simulaciones de préstamo")));
        v->addWidget(row({m_simulationFolderEdit, m_changeSimulationFolderButton}, false));
        v->addSpacing(10);
        v->addWidget(wrapped(QStringLiteral("Carpeta por defecto de los extractos bancarios")));
        v->addWidget(row({m_statementFolderEdit, m_changeStatementFolderButton}, false));
        m_pages->addWidget(page(QStringLiteral("Carpeta de trabajo"), v));
    }
    // clicked fires for the user's own clicks and not for setChecked(), so the constructor has to
    // call autoSaveToggled() once after loading the box.
    connect(m_autoSaveCheck, &QCheckBox::clicked, this, &OptionsDialog::autoSaveToggled);
    connect(m_changeDataFolderButton, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Data, m_dataFolderEdit, QStringLiteral("Seleccionar una carpeta de trabajo"));
    });
    connect(m_changeSaveFolderButton, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Backup, m_saveFolderEdit, QStringLiteral("Seleccionar una carpeta de copia de seguridad"));
    });
    connect(m_changeSimulationFolderButton, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Simulation, m_simulationFolderEdit,
                     QStringLiteral("Seleccionar una carpeta de copia de simulaciones"));
    });
    connect(m_changeStatementFolderButton, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Statement, m_statementFolderEdit,
                     QStringLiteral("Seleccionar una carpeta de copia de extractos de cuenta"));
    });

    // Sound.
    m_soundFileEdit = new QLineEdit;
    m_soundFileEdit->setObjectName(QStringLiteral("EditSon"));
    m_soundFileEdit->setMinimumWidth(320);
    m_testSoundButton = button("ButtonTestWav", QStringLiteral("Probar"));
    m_testSoundButton->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    m_noSoundButton = button("ButtonAucun", QStringLiteral("Ninguno"));
    m_noSoundButton->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    m_browseSoundButton = button("ButtonParcourir", QStringLiteral("Explorar"));
    m_browseSoundButton->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    m_soundsCheck = check("CheckSon", QStringLiteral("Activar los sonidos del programa"));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(6);
        v->addWidget(wrapped(QStringLiteral("Reproducir un sonido al iniciar el programa (ruta de archivo WAV)")));
        v->addWidget(m_soundFileEdit);
        v->addWidget(row({m_testSoundButton, m_noSoundButton, m_browseSoundButton}));
        v->addSpacing(12);
        v->addWidget(m_soundsCheck);
        m_pages->addWidget(page(QStringLiteral("Sonido"), v));
    }
    // textChanged covers typing as well as setText() and clear(), so the browse and remove buttons
    // need not update the test button. A path made of spaces counts as empty.
    connect(m_soundFileEdit, &QLineEdit::textChanged, this,
            [this](const QString &t) { m_testSoundButton->setEnabled(!t.trimmed().isEmpty()); });
    connect(m_testSoundButton, &QPushButton::clicked, this, &OptionsDialog::testSound);
    connect(m_noSoundButton, &QPushButton::clicked, this, &OptionsDialog::clearSound);
    connect(m_browseSoundButton, &QPushButton::clicked, this, &OptionsDialog::browseSound);

    // Appearance.
    m_rowHeightSpin = spin("SpinHLine", 40, 100, 3);
    m_oddRowSample = new ColorSample(QStringLiteral("Líneas impares"));
    m_oddRowSample->setObjectName(QStringLiteral("PanelLineImp"));
    m_evenRowSample = new ColorSample(QStringLiteral("Líneas pares"));
    m_evenRowSample->setObjectName(QStringLiteral("PanelLinePair"));
    m_selectedRowSample = new ColorSample(QStringLiteral("Línea seleccionada"));
    m_selectedRowSample->setObjectName(QStringLiteral("PanelLineSelect"));
    m_selectedFontSample = new ColorSample(QStringLiteral("Fuente seleccionada"));
    m_selectedFontSample->setObjectName(QStringLiteral("PanelFontSelect"));
    m_gradientStartSample = new ColorSample(QStringLiteral("Color de inicio"));
    m_gradientStartSample->setObjectName(QStringLiteral("PanelIconDeb"));
    m_gradientEndSample = new ColorSample(QStringLiteral("Color final"));
    m_gradientEndSample->setObjectName(QStringLiteral("PanelIconFin"));
    m_gradientCheck = check("CheckGradiant", QStringLiteral("Ver degradado de fondo"));
    m_gridLinesCheck = check("CheckLine", QStringLiteral("Visualizar las líneas de separación en las parrillas de datos"));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(8);
        v->addWidget(row({new QLabel(QStringLiteral("Alto de las líneas cuando la parrilla se visualiza en 3 líneas:")),
                          m_rowHeightSpin}));
        auto *grid = new QGroupBox(QStringLiteral("Parrilla de la cuenta"));
        grid->setObjectName(QStringLiteral("GroupGrille"));
        auto *g = new QGridLayout(grid);
        g->addWidget(m_oddRowSample, 0, 0);
        g->addWidget(m_evenRowSample, 0, 1);
        g->addWidget(m_selectedRowSample, 1, 0);
        g->addWidget(m_selectedFontSample, 1, 1);
        v->addWidget(grid);
        auto *chart = new QGroupBox(QStringLiteral("Gráfico"));
        chart->setObjectName(QStringLiteral("GroupGraph"));
        auto *c = new QGridLayout(chart);
        c->addWidget(m_gradientStartSample, 0, 0);
        c->addWidget(m_gradientEndSample, 0, 1);
        c->addWidget(m_gradientCheck, 1, 0, 1, 2);
        v->addWidget(chart);
        v->addWidget(m_gridLinesCheck);
        m_pages->addWidget(page(QStringLiteral("Apariencia"), v));
    }
    // The sample is captured by value, so each connection keeps its own pointer after the loop
    // variable has moved on.
    for (ColorSample *p : {m_oddRowSample, m_evenRowSample, m_selectedRowSample, m_selectedFontSample, m_gradientStartSample, m_gradientEndSample})
        connect(p, &ColorSample::clicked, this, [this, p] { pickColor(p); });

    // Password.
    m_passwordEdit = new QLineEdit;
    m_passwordEdit->setObjectName(QStringLiteral("EditPass1"));
    m_passwordConfirmEdit = new QLineEdit;
    m_passwordConfirmEdit->setObjectName(QStringLiteral("EditPass2"));
    // No password is loaded into these edits. They start empty, and a placeholder tells the user
    // when one is already set. The length limit also cuts a longer pasted text.
    for (QLineEdit *e : {m_passwordEdit, m_passwordConfirmEdit}) {
        e->setMaxLength(kPasswordMaxLength);
        e->setEchoMode(QLineEdit::Password);
        e->setFixedWidth(180);
        e->setContextMenuPolicy(Qt::PreventContextMenu);
        if (f.PasswordSet)
            e->setPlaceholderText(QStringLiteral("(sin cambios)"));
    }
    m_passwordGroup = new QGroupBox(QStringLiteral("Proteger el acceso al programa con una contraseña"));
    m_passwordGroup->setObjectName(QStringLiteral("GroupPasse"));
    // The group's own check mark is the protection option. While it is off Qt disables the two
    // edits inside, but fields() still reads their text.
    m_passwordGroup->setCheckable(true);
    {
        auto *form = new QFormLayout(m_passwordGroup);
        form->setHorizontalSpacing(10);
        form->setVerticalSpacing(8);
        form->addRow(QStringLiteral("Contraseña"), m_passwordEdit);
        form->addRow(QStringLiteral("Confirmar la contraseña"), m_passwordConfirmEdit);
        auto *v = new QVBoxLayout;
        v->addWidget(m_passwordGroup);
        auto *note = wrapped(
            f.PasswordSet
                ? QStringLiteral("Hay una contraseña guardada; no se muestra. Escriba una nueva en los dos campos "
                                 "para cambiarla, déjelos vacíos para conservarla o desmarque la casilla para quitarla.")
                : QStringLiteral("Escriba la contraseña en los dos campos (como máximo %1 caracteres); se pedirá al "
                                 "iniciar el programa.")
                      .arg(kPasswordMaxLength));
        note->setObjectName(QStringLiteral("LabelPasse"));
        note->setStyleSheet(QStringLiteral("color: #555;"));
        v->addWidget(note);
        m_pages->addWidget(page(QStringLiteral("Contraseña"), v));
    }

    // AEB 43.
    m_conceptsTable = new QTableWidget(0, 2);
    m_conceptsTable->setObjectName(QStringLiteral("strGridN43"));
    m_conceptsTable->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Concepto")});
    m_conceptsTable->horizontalHeader()->setStretchLastSection(true);
    m_conceptsTable->setColumnWidth(0, m_conceptsTable->fontMetrics().horizontalAdvance(QStringLiteral("Código")) + 24);
    m_conceptsTable->verticalHeader()->setVisible(false);
    m_conceptsTable->verticalHeader()->setDefaultSectionSize(22);
    m_conceptsTable->setSelectionMode(QAbstractItemView::SingleSelection);
    // With all triggers on, a cell opens for editing as soon as it becomes the current one,
    // without a double click.
    m_conceptsTable->setEditTriggers(QAbstractItemView::AllEditTriggers);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(wrapped(
            QStringLiteral("Los códigos de la primera columna se reciben en el archivo del banco y se corresponden "
                           "con las operaciones de la segunda columna. Únicamente debería modificar los textos, salvo "
                           "que su banco le indique unos códigos distintos.")));
        v->addWidget(m_conceptsTable, 1);
        m_pages->addWidget(page(QStringLiteral("Tipos de operaciones de archivos AEB 43"), v));
    }
    // Typing into the blank last row makes it a real entry, and this connection then adds the next
    // blank one. Code that fills the table blocks the signal while it works.
    connect(m_conceptsTable, &QTableWidget::itemChanged, this, [this] { keepSpareConceptRow(); });

    // Frame and buttons.
    auto *pageFrame = new QFrame;
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *pageLayout = new QVBoxLayout(pageFrame);
    pageLayout->setContentsMargins(14, 12, 14, 12);
    pageLayout->addWidget(m_pages);

    m_okButton = button("ButtonValider", QStringLiteral("&Aceptar"));
    // Makes Enter accept the dialog when no other button takes it.
    m_okButton->setDefault(true);
    m_helpButton = button("Button1", QStringLiteral("A&yuda"));
    m_cancelButton = button("ButtonCancel", QStringLiteral("&Cancelar"));
    m_defaultsButton = button("ButtonDefaut", QStringLiteral("Parámetros por defecto"));
    for (QPushButton *b : {m_okButton, m_helpButton, m_cancelButton, m_defaultsButton})
        b->setMinimumHeight(28);
    auto *left = new QVBoxLayout;
    left->addWidget(m_pageList);
    left->addStretch(1);
    left->addWidget(m_okButton);
    left->addWidget(m_helpButton);
    left->addSpacing(8);
    left->addWidget(m_cancelButton);
    auto *right = new QVBoxLayout;
    right->addWidget(pageFrame, 1);
    right->addWidget(row({m_defaultsButton}));
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(12);
    main->addLayout(left);
    main->addLayout(right, 1);

    // Qt reports row -1 when nothing is selected, and the range test then leaves the page alone.
    // The stack is switched first because pageChanged() reads the page from the stack, not from
    // the list.
    connect(m_pageList, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r < m_pages->count())
            m_pages->setCurrentIndex(r);
        pageChanged();
    });
    connect(m_okButton, &QPushButton::clicked, this, &OptionsDialog::okClicked);
    connect(m_helpButton, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::Options); });
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_defaultsButton, &QPushButton::clicked, this, &OptionsDialog::restoreDefaults);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::Options); });

    // The fields.
    setGeneralPage(f);
    m_dataFolderEdit->setText(f.DataPath);
    // Automatic saving without a folder is shown as off: AutoSave true with an empty SavePath
    // leaves the box unchecked and the edit empty. fields() applies the same rule on the way out.
    m_autoSaveCheck->setChecked(f.AutoSave && !f.SavePath.isEmpty());
    m_saveFolderEdit->setText(m_autoSaveCheck->isChecked() ? f.SavePath : QString());
    m_simulationFolderEdit->setText(f.SimulationPath);
    m_statementFolderEdit->setText(f.StatementFolder);
    // Brings the folder edit and its button in line with the box just loaded, since setChecked()
    // does not emit clicked.
    autoSaveToggled();
    m_soundFileEdit->setText(f.WavFile);
    // Setting an empty text on an empty edit emits no textChanged, so the button's first state is
    // set here.
    m_testSoundButton->setEnabled(!f.WavFile.trimmed().isEmpty());
    m_soundsCheck->setChecked(f.Sounds);
    m_rowHeightSpin->setValue(f.HLine);
    setColorPanels(f);
    m_gradientCheck->setChecked(f.Gradient);
    m_gridLinesCheck->setChecked(f.Lines);
    m_passwordGroup->setChecked(f.Protect);
    fillConcepts(f.Concepts);

    // Selecting the first row runs the list's handler, which also settles whether the defaults
    // button is visible.
    m_pageList->setCurrentRow(0);
    resize(760, 520);
}

QWidget *OptionsDialog::page(const QString &title, QLayout *content) { return titledSettingsPage(title, content); }

// Loads the whole General page, including the chart options that restoreDefaults() leaves out.
void OptionsDialog::setGeneralPage(const ProgramOptionFields &f)
{
    m_showBalancesCheck->setChecked(f.ShowBalances);
    m_dateFormatCombo->setCurrentIndex(int(shortDateChoices().indexOf(f.ShortDate))); // -1: none
    m_markedAlertCheck->setChecked(f.ModifAlert);
    m_completeListsCheck->setChecked(f.CompletList);
    m_noteDaysSpin->setValue(f.NoteValue);
    m_confirmExitCheck->setChecked(f.ConfirmExit);
    m_chequeDigitsSpin->setValue(f.IdPrec);
    m_hideZeroCheck->setChecked(f.HideZero);
    m_chartGroupCheck->setChecked(f.GroupData);
    m_chartGroupPercentSpin->setValue(f.GroupDataPercent);
    // Needed when GroupData is false: the box is unchecked from the start, no toggled signal
    // comes, and the percentage would stay enabled.
    m_chartGroupPercentSpin->setEnabled(f.GroupData);
    m_welcomeCheck->setChecked(f.WelcomeScreen);
}

void OptionsDialog::setColorPanels(const ProgramOptionFields &f)
{
    m_oddRowSample->setValue(f.ColorImp);
    m_evenRowSample->setValue(f.ColorPair);
    m_selectedRowSample->setValue(f.ColorSelect);
    // The selected-row sample previews both colours, the row colour as background and the font
    // colour as caption. The font sample next to it shows the font colour as its background, so
    // the two must be updated together.
    m_selectedRowSample->setTextValue(f.ColorFontSelect);
    m_selectedFontSample->setValue(f.ColorFontSelect);
    m_gradientStartSample->setValue(f.ColorGradientStart);
    m_gradientEndSample->setValue(f.ColorGradientEnd);
}

void OptionsDialog::fillConcepts(const QList<ConceptRow> &rows)
{
    // setItem() emits itemChanged. Unblocked, the first filled row would get a spare row after it
    // at once, and the next concept would land below that blank one. The block covers the table's
    // own signals, not its model's, so the view still follows the changes.
    const QSignalBlocker block(m_conceptsTable);
    m_conceptsTable->setRowCount(0);
    for (const ConceptRow &r : rows) {
        const int i = m_conceptsTable->rowCount();
        m_conceptsTable->insertRow(i);
        m_conceptsTable->setItem(i, 0, new QTableWidgetItem(r.code));
        m_conceptsTable->setItem(i, 1, new QTableWidgetItem(r.text));
    }
    // Called directly because the signal that normally leads to it is blocked here. An empty list
    // of concepts thus still ends with one row to type into.
    keepSpareConceptRow();
    // The grid is wide enough for the longest concept name in its font (the
    // dialog grows with it, up to eighty characters).
    const QFontMetrics metrics = m_conceptsTable->fontMetrics();
    // Starting from the header's width keeps the column readable when there are no concepts or
    // only short ones.
    int widest = metrics.horizontalAdvance(QStringLiteral("Concepto"));
    for (const ConceptRow &r : rows)
        widest = std::max(widest, metrics.horizontalAdvance(r.text));
    const int padding = 2 * metrics.averageCharWidth() + 8;
    // Adds the code column, the text width, the padding, the scroll bar and both frame edges. With
    // an average character of 7 pixels the text is capped at 560, so a name 700 pixels wide counts
    // as 560, and the padding is 2 * 7 + 8 = 22.
    m_conceptsTable->setMinimumWidth(m_conceptsTable->columnWidth(0) + std::min(widest, 80 * metrics.averageCharWidth()) + padding
                                + m_conceptsTable->verticalScrollBar()->sizeHint().width() + 2 * m_conceptsTable->frameWidth());
}

void OptionsDialog::keepSpareConceptRow()
{
    // An empty last row to type a new code into.
    const int n = m_conceptsTable->rowCount();
    // A cell without an item reads as empty, the same as an item with no text.
    const auto text = [this](int r, int c) {
        const QTableWidgetItem *item = m_conceptsTable->item(r, c);
        return item ? item->text() : QString();
    };
    // Just the last row is looked at, and it is spare when both its cells are empty. A row blanked
    // in the middle stays in the table; fields() skips it for want of a code.
    if (n > 0 && text(n - 1, 0).isEmpty() && text(n - 1, 1).isEmpty())
        return;
    // Filling the new row would otherwise call this method again through itemChanged.
    const QSignalBlocker block(m_conceptsTable);
    m_conceptsTable->insertRow(n);
    m_conceptsTable->setItem(n, 0, new QTableWidgetItem);
    m_conceptsTable->setItem(n, 1, new QTableWidgetItem);
}

// Qt can send several show events to one dialog, for instance when it is hidden and shown again.
// m_shown keeps the page choice and the sound to the first of them.
void OptionsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    m_pageList->setCurrentRow(0);
    playDialogSound(this);
}

// Goes through the list rather than the stack, so the highlighted row, the visible page and the
// defaults button change together.
void OptionsDialog::showPage(Page p) { m_pageList->setCurrentRow(int(p)); }

OptionsDialog::Page OptionsDialog::currentPage() const { return Page(m_pages->currentIndex()); }

// The defaults button shows on the two pages that restoreDefaults() handles. A third page with
// defaults needs a change in both methods.
void OptionsDialog::pageChanged()
{
    const Page p = currentPage();
    m_defaultsButton->setVisible(p == General || p == Appearance);
}

// Finds the page by ancestry because a field may sit several containers deep, in a row or a group
// box. A widget that is on no page leaves the current page as it is.
void OptionsDialog::showPageOf(QWidget *field)
{
    for (int i = 0; i < m_pages->count(); ++i)
        if (m_pages->widget(i)->isAncestorOf(field)) {
            m_pageList->setCurrentRow(i);
            return;
        }
}

// Starting from the initial record keeps the values that have no widget here. The method changes
// nothing, so it can be called at any moment; takeFolder() and restoreDefaults() use it for the
// state not yet accepted.
ProgramOptionFields OptionsDialog::fields() const
{
    ProgramOptionFields f = m_initial;
    f.ShowBalances = m_showBalancesCheck->isChecked();
    f.ShortDate = m_dateFormatCombo->currentData().toString(); // empty when none is chosen
    f.ModifAlert = m_markedAlertCheck->isChecked();
    f.CompletList = m_completeListsCheck->isChecked();
    // Unreadable text falls back to the initial value, and the result is then bounded: "95"
    // becomes 90.
    f.NoteValue = qBound(0, spinValue(m_noteDaysSpin, m_initial.NoteValue), 90);
    f.ConfirmExit = m_confirmExitCheck->isChecked();
    // An emptied box gives 7 here, not the value the dialog was opened with; the row height below
    // falls back to 46 in the same way.
    f.IdPrec = spinValue(m_chequeDigitsSpin, 7);
    f.HideZero = m_hideZeroCheck->isChecked();
    f.GroupData = m_chartGroupCheck->isChecked();
    f.GroupDataPercent = spinValue(m_chartGroupPercentSpin, m_initial.GroupDataPercent);
    f.WelcomeScreen = m_welcomeCheck->isChecked();
    f.DataPath = m_dataFolderEdit->text().trimmed();
    // The box counts only together with a folder. Checked with a blank path gives AutoSave false,
    // and the next line then leaves SavePath empty.
    f.AutoSave = m_autoSaveCheck->isChecked() && !m_saveFolderEdit->text().trimmed().isEmpty();
    f.SavePath = f.AutoSave ? m_saveFolderEdit->text().trimmed() : QString();
    f.SimulationPath = m_simulationFolderEdit->text().trimmed();
    f.StatementFolder = m_statementFolderEdit->text().trimmed();
    f.WavFile = m_soundFileEdit->text().trimmed();
    f.Sounds = m_soundsCheck->isChecked();
    f.HLine = spinValue(m_rowHeightSpin, 46);
    f.ColorImp = m_oddRowSample->value();
    f.ColorPair = m_evenRowSample->value();
    f.ColorSelect = m_selectedRowSample->value();
    f.ColorFontSelect = m_selectedFontSample->value();
    f.ColorGradientStart = m_gradientStartSample->value();
    f.ColorGradientEnd = m_gradientEndSample->value();
    f.Gradient = m_gradientCheck->isChecked();
    f.Lines = m_gridLinesCheck->isChecked();
    f.Protect = m_passwordGroup->isChecked();
    // The passwords are taken as typed, without trimming, so spaces at either end are part of
    // them.
    f.Password1 = m_passwordEdit->text();
    f.Password2 = m_passwordConfirmEdit->text();
    // The copy still holds the initial concepts; without clearing, the table's rows would be
    // appended to them.
    f.Concepts.clear();
    for (int r = 0; r < m_conceptsTable->rowCount(); ++r) {
        const QTableWidgetItem *code = m_conceptsTable->item(r, 0);
        const QTableWidgetItem *text = m_conceptsTable->item(r, 1);
        // The code is trimmed but the text is kept as typed. A row without a code is left out,
        // which also drops the spare row: ("01", "A"), ("", "B") and ("", "") give a single
        // concept.
        ConceptRow row{code ? code->text().trimmed() : QString(), text ? text->text() : QString()};
        if (!row.code.isEmpty())
            f.Concepts.append(row);
    }
    return f;
}

// Collects every fault before showing them, so the user sees them together and the dialog stays
// open. The check gets the current data folder as well as the new values.
void OptionsDialog::okClicked()
{
    const ProgramOptionFields f = fields();
    FieldErrors errors;
    for (const OptionFault &fault : checkOptionFields(f, m_currentDataPath)) {
        // Stays null for a fault with no field listed below; its message is added all the same.
        QWidget *field = nullptr;
        switch (fault.field) {
        case OptionFault::PasswordConfirm: field = m_passwordConfirmEdit; break;
        case OptionFault::DataFolder: field = m_dataFolderEdit; break;
        case OptionFault::Concepts: field = m_conceptsTable; break;
        }
        errors.addError(fault.message, field);
    }
    if (!errors.isEmpty()) {
        // The faulty field may be on a page that is not visible, so the callback lets the error
        // display bring that page to the front.
        errors.ShowErrors(m_prompts, QStringLiteral("Las opciones no pueden validarse"), [this](QWidget *w) { showPageOf(w); });
        return;
    }
    accept();
}

// Resets just the page on view, and only in its widgets, so Cancel still discards the defaults.
// Starting from fields() carries along what the user has already edited.
void OptionsDialog::restoreDefaults()
{
    ProgramOptionFields f = fields();
    if (currentPage() == General) {
        // The defaults go into the local record first, and only the widgets named below take them
        // over. Anything else the call sets in f is dropped with it.
        setGeneralDefaults(f);
        // The hiding and grouping of chart data stay as they are.
        m_showBalancesCheck->setChecked(f.ShowBalances);
        m_markedAlertCheck->setChecked(f.ModifAlert);
        m_completeListsCheck->setChecked(f.CompletList);
        m_confirmExitCheck->setChecked(f.ConfirmExit);
        m_welcomeCheck->setChecked(f.WelcomeScreen);
        m_dateFormatCombo->setCurrentIndex(int(shortDateChoices().indexOf(f.ShortDate)));
        m_noteDaysSpin->setValue(f.NoteValue);
        m_chequeDigitsSpin->setValue(f.IdPrec);
    } else if (currentPage() == Appearance) {
        setAppearanceDefaults(f);
        setColorPanels(f);
        m_gradientCheck->setChecked(f.Gradient);
        m_gridLinesCheck->setChecked(f.Lines);
        m_rowHeightSpin->setValue(f.HLine);
    }
}

// Switching off clears the folder, so switching on again starts with an empty edit. Until a folder
// is chosen, fields() keeps reporting automatic saving as off.
void OptionsDialog::autoSaveToggled()
{
    const bool on = m_autoSaveCheck->isChecked();
    m_changeSaveFolderButton->setEnabled(on);
    m_saveFolderEdit->setEnabled(on);
    if (!on)
        m_saveFolderEdit->clear();
}

// The common way in for a folder from a picker or from the choose methods. It returns true only
// when the edit has taken the folder; a refusal shows its reason and leaves the old text in place.
// Blank input is turned down without a message.
bool OptionsDialog::takeFolder(OptionFolder which, QLineEdit *edit, const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    // Brings the path to one form before it is compared and shown. On Windows
    // "C:/Cuentas/../Datos/" becomes "C:\Datos".
    const QString chosen = QDir::toNativeSeparators(QDir::cleanPath(folder.trimmed()));
    // Passing fields() checks the choice against the other folders as they stand in the dialog
    // now, including changes not yet accepted.
    const QString refusal = folderChoiceRefusal(which, chosen, fields());
    if (!refusal.isEmpty()) {
        m_prompts.showMessage(refusal, mtWarning, mbOK);
        return false;
    }
    // The extra check is for a working folder other than the one in use; choosing the current one
    // again skips it.
    if (which == OptionFolder::Data && !sameFolder(chosen, m_currentDataPath)) {
        const QString problem = dataFolderProblem(chosen);
        if (!problem.isEmpty()) {
            m_prompts.showMessage(problem, mtWarning, mbOK);
            return false;
        }
    }
    edit->setText(chosen);
    return true;
}

// These four methods set a folder without opening a picker, under the same checks as the browse
// buttons, and tell the caller whether it was taken.
bool OptionsDialog::chooseDataFolder(const QString &folder) { return takeFolder(OptionFolder::Data, m_dataFolderEdit, folder); }
bool OptionsDialog::chooseSaveFolder(const QString &folder) { return takeFolder(OptionFolder::Backup, m_saveFolderEdit, folder); }
bool OptionsDialog::chooseSimulationFolder(const QString &folder)
{
    return takeFolder(OptionFolder::Simulation, m_simulationFolderEdit, folder);
}
bool OptionsDialog::chooseStatementFolder(const QString &folder)
{
    return takeFolder(OptionFolder::Statement, m_statementFolderEdit, folder);
}

void OptionsDialog::browseFolder(OptionFolder which, QLineEdit *edit, const QString &title)
{
    if (!chooseFolder)
        return;
    // The picker opens at the folder already set, or at the working folder when that edit is
    // empty.
    const QString folder = chooseFolder(title, edit->text().isEmpty() ? m_dataFolderEdit->text() : edit->text());
    // An empty result means the user cancelled. The return value is not needed here, since
    // takeFolder() has already shown the reason for a refusal.
    if (!folder.isEmpty())
        takeFolder(which, edit, folder);
}

void OptionsDialog::pickColor(ColorSample *panel)
{
    if (!chooseColor)
        return;
    const QColor chosen = chooseColor(colorFromValue(panel->value()));
    // An invalid colour is how a cancelled picker reports itself; the sample then keeps its
    // colour.
    if (!chosen.isValid())
        return;
    panel->setValue(valueFromColor(chosen));
    // The font colour is also the caption colour of the selected-row sample, so that preview has
    // to follow.
    if (panel == m_selectedFontSample)
        m_selectedRowSample->setTextValue(panel->value());
}

void OptionsDialog::testSound()
{
    const QString file = m_soundFileEdit->text().trimmed();
    if (file.isEmpty())
        return;
    // isFile() is false for a missing path and for a folder, so both give the same message and
    // nothing is played.
    if (!QFileInfo(file).isFile()) {
        m_prompts.showMessage(QStringLiteral("El archivo %1 no existe.").arg(file), mtWarning, mbOK);
        return;
    }
    // The player is handed in by the creator of the dialog and may be empty; the test then ends
    // silently.
    if (m_playSound)
        m_playSound(file);
}

void OptionsDialog::clearSound()
{
    if (m_soundFileEdit->text().isEmpty())
        return;
    // Any answer but mrCancel removes the path. Clearing the edit also disables the test button
    // through textChanged.
    if (m_prompts.showMessage(QStringLiteral("¿Quitar el archivo WAV actual?"), mtConfirmation, mbYes | mbCancel) != mrCancel)
        m_soundFileEdit->clear();
}

void OptionsDialog::browseSound()
{
    if (!chooseWavFile)
        return;
    // Opens the picker in the folder of the current file; with no file set, the start is left
    // empty and the picker decides.
    const QString start = m_soundFileEdit->text().isEmpty() ? QString() : QFileInfo(m_soundFileEdit->text()).absolutePath();
    const QString file = chooseWavFile(start);
    // Qt returns paths with forward slashes, so they are changed to the platform's own separator
    // for display. A cancelled picker leaves the edit untouched.
    if (!file.isEmpty())
        m_soundFileEdit->setText(QDir::toNativeSeparators(file));
}
