#include "OptionsDialog.h"

#include "PanelWidgets.h"

#include "BackupDialog.h"
#include "DialogSound.h"
#include "FieldErrors.h"
#include "ListBox.h"
#include "SpinEdit.h"
#include "UserPrompts.h"
#include "HelpViewer.h"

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

QCheckBox *check(const char *name, const QString &caption)
{
    auto *c = new QCheckBox(caption);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

SpinEdit *spin(const char *name, int low, int high, int maxLength = 3)
{
    auto *s = new SpinEdit;
    s->setObjectName(QString::fromLatin1(name));
    s->setRange(low, high);
    s->setFixedWidth(64);
    if (QLineEdit *e = s->findChild<QLineEdit *>())
        e->setMaxLength(maxLength);
    return s;
}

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

QWidget *row(std::initializer_list<QWidget *> widgets, bool stretch = true)
{
    auto *w = new QWidget;
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(6);
    for (QWidget *x : widgets)
        h->addWidget(x);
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
    bool ok = false;
    const int v = s->cleanText().trimmed().toInt(&ok);
    return ok ? v : fallback;
}

} // namespace

// ---- ColorSample ------------------------------------------------------------------------

ColorSample::ColorSample(const QString &caption, QWidget *parent) : QFrame(parent), m_caption(caption)
{
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(2);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(34);
    setToolTip(QStringLiteral("Haga clic para cambiar el color"));
}

void ColorSample::setValue(ColorValue value)
{
    m_value = value;
    update();
}

void ColorSample::setTextValue(std::optional<ColorValue> value)
{
    m_text = value;
    update();
}

QSize ColorSample::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_caption) + 30, 34);
}

void ColorSample::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        const QColor back = colorFromValue(m_value);
        p.fillRect(contentsRect(), back);
        const QColor text = m_text ? colorFromValue(*m_text) : (back.lightness() < 128 ? Qt::white : Qt::black);
        p.setPen(text);
        p.drawText(contentsRect(), Qt::AlignCenter, m_caption);
    }
    QFrame::paintEvent(e);
}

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
    if (e->button() == Qt::LeftButton && m_down) {
        m_down = false;
        setFrameShadow(QFrame::Raised);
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
    setObjectName(QStringLiteral("FormOptionP"));
    setWindowTitle(QStringLiteral("Opciones generales del programa"));
    setModal(true);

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

    const QStringList entries = {QStringLiteral("General"), QStringLiteral("Carpeta de trabajo"),
                                 QStringLiteral("Sonido"),  QStringLiteral("Apariencia"),
                                 QStringLiteral("Contraseña"), QStringLiteral("Importación N43")};
    ListOption = new ListBox;
    ListOption->setObjectName(QStringLiteral("ListOption"));
    ListOption->setImages({settingsListIcon()});
    for (const QString &entry : entries) {
        auto *item = new QListWidgetItem(settingsListIcon(), entry, ListOption);
        item->setSizeHint(QSize(0, 26));
    }
    ListOption->setIconSize(QSize(16, 16));
    ListOption->setFixedWidth(170);
    ListOption->setFixedHeight(int(entries.size()) * 26 + 2 * ListOption->frameWidth() + 4);
    ApplySelectionColors(ListOption, selection);

    Pages = new QStackedWidget;
    Pages->setObjectName(QStringLiteral("PageControl1"));

    // General.
    CheckShowBalances = check("CheckAffSolde",
                          QStringLiteral("Ver el saldo a continuación del nombre de la cuenta en la pantalla inicial"));
    ComboDateFormat = new QComboBox;
    ComboDateFormat->setObjectName(QStringLiteral("ComboDateFormat"));
    for (const QString &format : shortDateChoices())
        ComboDateFormat->addItem(shortDateCaption(format), format);
    ComboDateFormat->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    CheckAlert_R = check("CheckAlert_R", QStringLiteral("Advertir antes de modificar una operación marcada como (C)"));
    CheckListComplet =
        check("CheckListComplet", QStringLiteral("Completar automáticamente los listados de entrada de datos"));
    SpinNote = spin("SpinNote", 0, 90, 2);
    CheckExit = check("CheckExit", QStringLiteral("Solicitar confirmación antes de salir del programa"));
    SpinPrecChq = spin("SpinPrecChq", 0, 16, 2);
    CheckAffCat =
        check("CheckAffCat", QStringLiteral("Ocultar los datos nulos en los gráficos, estados y presupuestos"));
    CheckChartGroupData = check("CheckGraphiquesGroupData",
                                     QStringLiteral("Agrupar los datos de los gráficos por sectores, en los casos que"));
    SpinChartGroupDataPercent = spin("SpinGraphiquesGroupDataPercent", 0, 100, 3);
    chkWelcome = check("chkWelcome", QStringLiteral("Mostrar la pantalla de bienvenida"));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(7);
        v->addWidget(CheckShowBalances);
        v->addWidget(row({new QLabel(QStringLiteral("Formato de visualización de la fecha en la pantalla")),
                          ComboDateFormat}));
        v->addWidget(CheckAlert_R);
        v->addWidget(CheckListComplet);
        v->addWidget(row({new QLabel(QStringLiteral("Verificar las notas hasta los")), SpinNote,
                          new QLabel(QStringLiteral("días siguientes"))}));
        v->addWidget(CheckExit);
        v->addWidget(row({new QLabel(QStringLiteral("Número mínimo de cifras en los nº de cheques:")), SpinPrecChq}));
        v->addWidget(CheckAffCat);
        v->addWidget(CheckChartGroupData);
        auto *indent = new QHBoxLayout;
        indent->addSpacing(22);
        indent->addWidget(row({new QLabel(QStringLiteral("no sobrepase el")), SpinChartGroupDataPercent,
                               new QLabel(QStringLiteral("% del total"))}));
        v->addLayout(indent);
        v->addWidget(chkWelcome);
        Pages->addWidget(page(QStringLiteral("General"), v));
    }
    connect(CheckChartGroupData, &QCheckBox::toggled, SpinChartGroupDataPercent, &QWidget::setEnabled);

    // Folders.
    EditDir = folderEdit("EditDir", true);
    ButtonChangeDir = button("ButtonChangeDir", QStringLiteral("Cambiar"));
    CheckSave = check("CheckSave", QStringLiteral("Al cerrar una cuenta, guardarla automáticamente en la carpeta"));
    EditSave = folderEdit("EditSave", false);
    ButtonChangeSave = button("ButtonChangeSave", QStringLiteral("Cambiar"));
    EditSimulation = folderEdit("EditSimulation", false);
    ButtonChangeDirSimulation = button("ButtonChangeDirSimulation", QStringLiteral("Cambiar"));
    EditStatementFolder = folderEdit("EditReleveCompte", false);
    ButtonChangeStatementFolder = button("ButtonChangeReleveCompte", QStringLiteral("Cambiar"));
    for (QPushButton *b : {ButtonChangeDir, ButtonChangeSave, ButtonChangeDirSimulation, ButtonChangeStatementFolder})
        b->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(6);
        v->addWidget(wrapped(QStringLiteral("Carpeta de trabajo (carpeta en la cual el programa busca las cuentas)")));
        v->addWidget(row({EditDir, ButtonChangeDir}, false));
        auto *note = wrapped(QStringLiteral(
            "Al cambiar de carpeta no se mueve ninguna cuenta: se copian los adjuntos y las notas a la nueva "
            "carpeta y se le indicará lo que queda en la anterior."));
        note->setStyleSheet(QStringLiteral("color: #555;"));
        v->addWidget(note);
        v->addSpacing(10);
        v->addWidget(CheckSave);
        v->addWidget(row({EditSave, ButtonChangeSave}, false));
        v->addSpacing(10);
        v->addWidget(wrapped(QStringLiteral("Carpeta por defecto de las simulaciones de préstamo")));
        v->addWidget(row({EditSimulation, ButtonChangeDirSimulation}, false));
        v->addSpacing(10);
        v->addWidget(wrapped(QStringLiteral("Carpeta por defecto de los extractos bancarios")));
        v->addWidget(row({EditStatementFolder, ButtonChangeStatementFolder}, false));
        Pages->addWidget(page(QStringLiteral("Carpeta de trabajo"), v));
    }
    connect(CheckSave, &QCheckBox::clicked, this, &OptionsDialog::checkSaveClick);
    connect(ButtonChangeDir, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Data, EditDir, QStringLiteral("Seleccionar una carpeta de trabajo"));
    });
    connect(ButtonChangeSave, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Backup, EditSave, QStringLiteral("Seleccionar una carpeta de copia de seguridad"));
    });
    connect(ButtonChangeDirSimulation, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Simulation, EditSimulation,
                     QStringLiteral("Seleccionar una carpeta de copia de simulaciones"));
    });
    connect(ButtonChangeStatementFolder, &QPushButton::clicked, this, [this] {
        browseFolder(OptionFolder::Statement, EditStatementFolder,
                     QStringLiteral("Seleccionar una carpeta de copia de extractos de cuenta"));
    });

    // Sound.
    EditSon = new QLineEdit;
    EditSon->setObjectName(QStringLiteral("EditSon"));
    EditSon->setMinimumWidth(320);
    ButtonTestWav = button("ButtonTestWav", QStringLiteral("Probar"));
    ButtonTestWav->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    ButtonAucun = button("ButtonAucun", QStringLiteral("Ninguno"));
    ButtonAucun->setIcon(style()->standardIcon(QStyle::SP_DialogDiscardButton));
    ButtonParcourir = button("ButtonParcourir", QStringLiteral("Explorar"));
    ButtonParcourir->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    CheckSon = check("CheckSon", QStringLiteral("Activar los sonidos del programa"));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(6);
        v->addWidget(wrapped(QStringLiteral("Reproducir un sonido al iniciar el programa (ruta de archivo WAV)")));
        v->addWidget(EditSon);
        v->addWidget(row({ButtonTestWav, ButtonAucun, ButtonParcourir}));
        v->addSpacing(12);
        v->addWidget(CheckSon);
        Pages->addWidget(page(QStringLiteral("Sonido"), v));
    }
    connect(EditSon, &QLineEdit::textChanged, this,
            [this](const QString &t) { ButtonTestWav->setEnabled(!t.trimmed().isEmpty()); });
    connect(ButtonTestWav, &QPushButton::clicked, this, &OptionsDialog::buttonTestWavClick);
    connect(ButtonAucun, &QPushButton::clicked, this, &OptionsDialog::buttonAucunClick);
    connect(ButtonParcourir, &QPushButton::clicked, this, &OptionsDialog::buttonParcourirClick);

    // Appearance.
    SpinHLine = spin("SpinHLine", 40, 100, 3);
    PanelLineImp = new ColorSample(QStringLiteral("Líneas impares"));
    PanelLineImp->setObjectName(QStringLiteral("PanelLineImp"));
    PanelLinePair = new ColorSample(QStringLiteral("Líneas pares"));
    PanelLinePair->setObjectName(QStringLiteral("PanelLinePair"));
    PanelLineSelect = new ColorSample(QStringLiteral("Línea seleccionada"));
    PanelLineSelect->setObjectName(QStringLiteral("PanelLineSelect"));
    PanelFontSelect = new ColorSample(QStringLiteral("Fuente seleccionada"));
    PanelFontSelect->setObjectName(QStringLiteral("PanelFontSelect"));
    PanelIconDeb = new ColorSample(QStringLiteral("Color de inicio"));
    PanelIconDeb->setObjectName(QStringLiteral("PanelIconDeb"));
    PanelIconFin = new ColorSample(QStringLiteral("Color final"));
    PanelIconFin->setObjectName(QStringLiteral("PanelIconFin"));
    CheckGradiant = check("CheckGradiant", QStringLiteral("Ver degradado de fondo"));
    CheckLine = check("CheckLine", QStringLiteral("Visualizar las líneas de separación en las parrillas de datos"));
    {
        auto *v = new QVBoxLayout;
        v->setSpacing(8);
        v->addWidget(row({new QLabel(QStringLiteral("Alto de las líneas cuando la parrilla se visualiza en 3 líneas:")),
                          SpinHLine}));
        auto *grid = new QGroupBox(QStringLiteral("Parrilla de la cuenta"));
        grid->setObjectName(QStringLiteral("GroupGrille"));
        auto *g = new QGridLayout(grid);
        g->addWidget(PanelLineImp, 0, 0);
        g->addWidget(PanelLinePair, 0, 1);
        g->addWidget(PanelLineSelect, 1, 0);
        g->addWidget(PanelFontSelect, 1, 1);
        v->addWidget(grid);
        auto *chart = new QGroupBox(QStringLiteral("Gráfico"));
        chart->setObjectName(QStringLiteral("GroupGraph"));
        auto *c = new QGridLayout(chart);
        c->addWidget(PanelIconDeb, 0, 0);
        c->addWidget(PanelIconFin, 0, 1);
        c->addWidget(CheckGradiant, 1, 0, 1, 2);
        v->addWidget(chart);
        v->addWidget(CheckLine);
        Pages->addWidget(page(QStringLiteral("Apariencia"), v));
    }
    for (ColorSample *p : {PanelLineImp, PanelLinePair, PanelLineSelect, PanelFontSelect, PanelIconDeb, PanelIconFin})
        connect(p, &ColorSample::clicked, this, [this, p] { pickColor(p); });

    // Password.
    EditPassword = new QLineEdit;
    EditPassword->setObjectName(QStringLiteral("EditPass1"));
    EditPasswordConfirm = new QLineEdit;
    EditPasswordConfirm->setObjectName(QStringLiteral("EditPass2"));
    for (QLineEdit *e : {EditPassword, EditPasswordConfirm}) {
        e->setMaxLength(kPasswordMaxLength);
        e->setEchoMode(QLineEdit::Password);
        e->setFixedWidth(180);
        e->setContextMenuPolicy(Qt::PreventContextMenu);
        if (f.PasswordSet)
            e->setPlaceholderText(QStringLiteral("(sin cambios)"));
    }
    GroupPasse = new QGroupBox(QStringLiteral("Proteger el acceso al programa con una contraseña"));
    GroupPasse->setObjectName(QStringLiteral("GroupPasse"));
    GroupPasse->setCheckable(true);
    {
        auto *form = new QFormLayout(GroupPasse);
        form->setHorizontalSpacing(10);
        form->setVerticalSpacing(8);
        form->addRow(QStringLiteral("Contraseña"), EditPassword);
        form->addRow(QStringLiteral("Confirmar la contraseña"), EditPasswordConfirm);
        auto *v = new QVBoxLayout;
        v->addWidget(GroupPasse);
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
        Pages->addWidget(page(QStringLiteral("Contraseña"), v));
    }

    // AEB 43.
    strGridN43 = new QTableWidget(0, 2);
    strGridN43->setObjectName(QStringLiteral("strGridN43"));
    strGridN43->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Concepto")});
    strGridN43->horizontalHeader()->setStretchLastSection(true);
    strGridN43->setColumnWidth(0, strGridN43->fontMetrics().horizontalAdvance(QStringLiteral("Código")) + 24);
    strGridN43->verticalHeader()->setVisible(false);
    strGridN43->verticalHeader()->setDefaultSectionSize(22);
    strGridN43->setSelectionMode(QAbstractItemView::SingleSelection);
    strGridN43->setEditTriggers(QAbstractItemView::AllEditTriggers);
    {
        auto *v = new QVBoxLayout;
        v->addWidget(wrapped(
            QStringLiteral("Los códigos de la primera columna se reciben en el archivo del banco y se corresponden "
                           "con las operaciones de la segunda columna. Únicamente debería modificar los textos, salvo "
                           "que su banco le indique unos códigos distintos.")));
        v->addWidget(strGridN43, 1);
        Pages->addWidget(page(QStringLiteral("Tipos de operaciones de archivos AEB 43"), v));
    }
    connect(strGridN43, &QTableWidget::itemChanged, this, [this] { keepSpareConceptRow(); });

    // Frame and buttons.
    auto *pageFrame = new QFrame;
    pageFrame->setFrameShape(QFrame::StyledPanel);
    auto *pageLayout = new QVBoxLayout(pageFrame);
    pageLayout->setContentsMargins(14, 12, 14, 12);
    pageLayout->addWidget(Pages);

    ButtonOk = button("ButtonValider", QStringLiteral("&Aceptar"));
    ButtonOk->setDefault(true);
    ButtonHelp = button("Button1", QStringLiteral("A&yuda"));
    ButtonCancel = button("ButtonCancel", QStringLiteral("&Cancelar"));
    ButtonDefaut = button("ButtonDefaut", QStringLiteral("Parámetros por defecto"));
    for (QPushButton *b : {ButtonOk, ButtonHelp, ButtonCancel, ButtonDefaut})
        b->setMinimumHeight(28);
    auto *left = new QVBoxLayout;
    left->addWidget(ListOption);
    left->addStretch(1);
    left->addWidget(ButtonOk);
    left->addWidget(ButtonHelp);
    left->addSpacing(8);
    left->addWidget(ButtonCancel);
    auto *right = new QVBoxLayout;
    right->addWidget(pageFrame, 1);
    right->addWidget(row({ButtonDefaut}));
    auto *main = new QHBoxLayout(this);
    main->setContentsMargins(12, 12, 12, 12);
    main->setSpacing(12);
    main->addLayout(left);
    main->addLayout(right, 1);

    connect(ListOption, &QListWidget::currentRowChanged, this, [this](int r) {
        if (r >= 0 && r < Pages->count())
            Pages->setCurrentIndex(r);
        pageChanged();
    });
    connect(ButtonOk, &QPushButton::clicked, this, &OptionsDialog::buttonOkClick);
    connect(ButtonHelp, &QPushButton::clicked, this, [this] { ShowHelp(m_prompts, HelpContext::Options); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ButtonDefaut, &QPushButton::clicked, this, &OptionsDialog::buttonDefautClick);
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { ShowHelp(m_prompts, HelpContext::Options); });

    // The fields.
    setGeneralPage(f);
    EditDir->setText(f.DataPath);
    CheckSave->setChecked(f.AutoSave && !f.SavePath.isEmpty());
    EditSave->setText(CheckSave->isChecked() ? f.SavePath : QString());
    EditSimulation->setText(f.SimulationPath);
    EditStatementFolder->setText(f.StatementFolder);
    checkSaveClick();
    EditSon->setText(f.WavFile);
    ButtonTestWav->setEnabled(!f.WavFile.trimmed().isEmpty());
    CheckSon->setChecked(f.Sounds);
    SpinHLine->setValue(f.HLine);
    setColorPanels(f);
    CheckGradiant->setChecked(f.Gradient);
    CheckLine->setChecked(f.Lines);
    GroupPasse->setChecked(f.Protect);
    fillConcepts(f.Concepts);

    ListOption->setCurrentRow(0);
    resize(760, 520);
}

QWidget *OptionsDialog::page(const QString &title, QLayout *content) { return titledSettingsPage(title, content); }

void OptionsDialog::setGeneralPage(const ProgramOptionFields &f)
{
    CheckShowBalances->setChecked(f.ShowBalances);
    ComboDateFormat->setCurrentIndex(int(shortDateChoices().indexOf(f.ShortDate))); // -1: none
    CheckAlert_R->setChecked(f.ModifAlert);
    CheckListComplet->setChecked(f.CompletList);
    SpinNote->setValue(f.NoteValue);
    CheckExit->setChecked(f.ConfirmExit);
    SpinPrecChq->setValue(f.IdPrec);
    CheckAffCat->setChecked(f.HideZero);
    CheckChartGroupData->setChecked(f.GroupData);
    SpinChartGroupDataPercent->setValue(f.GroupDataPercent);
    SpinChartGroupDataPercent->setEnabled(f.GroupData);
    chkWelcome->setChecked(f.WelcomeScreen);
}

void OptionsDialog::setColorPanels(const ProgramOptionFields &f)
{
    PanelLineImp->setValue(f.ColorImp);
    PanelLinePair->setValue(f.ColorPair);
    PanelLineSelect->setValue(f.ColorSelect);
    PanelLineSelect->setTextValue(f.ColorFontSelect);
    PanelFontSelect->setValue(f.ColorFontSelect);
    PanelIconDeb->setValue(f.ColorGradientStart);
    PanelIconFin->setValue(f.ColorGradientEnd);
}

void OptionsDialog::fillConcepts(const QList<ConceptRow> &rows)
{
    const QSignalBlocker block(strGridN43);
    strGridN43->setRowCount(0);
    for (const ConceptRow &r : rows) {
        const int i = strGridN43->rowCount();
        strGridN43->insertRow(i);
        strGridN43->setItem(i, 0, new QTableWidgetItem(r.code));
        strGridN43->setItem(i, 1, new QTableWidgetItem(r.text));
    }
    keepSpareConceptRow();
    // The grid is wide enough for the longest concept name in its font (the
    // dialog grows with it, up to eighty characters).
    const QFontMetrics metrics = strGridN43->fontMetrics();
    int widest = metrics.horizontalAdvance(QStringLiteral("Concepto"));
    for (const ConceptRow &r : rows)
        widest = std::max(widest, metrics.horizontalAdvance(r.text));
    const int padding = 2 * metrics.averageCharWidth() + 8;
    strGridN43->setMinimumWidth(strGridN43->columnWidth(0) + std::min(widest, 80 * metrics.averageCharWidth()) + padding
                                + strGridN43->verticalScrollBar()->sizeHint().width() + 2 * strGridN43->frameWidth());
}

void OptionsDialog::keepSpareConceptRow()
{
    // An empty last row to type a new code into.
    const int n = strGridN43->rowCount();
    const auto text = [this](int r, int c) {
        const QTableWidgetItem *item = strGridN43->item(r, c);
        return item ? item->text() : QString();
    };
    if (n > 0 && text(n - 1, 0).isEmpty() && text(n - 1, 1).isEmpty())
        return;
    const QSignalBlocker block(strGridN43);
    strGridN43->insertRow(n);
    strGridN43->setItem(n, 0, new QTableWidgetItem);
    strGridN43->setItem(n, 1, new QTableWidgetItem);
}

void OptionsDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_shown)
        return;
    m_shown = true;
    ListOption->setCurrentRow(0);
    playDialogSound(this);
}

void OptionsDialog::showPage(Page p) { ListOption->setCurrentRow(int(p)); }

OptionsDialog::Page OptionsDialog::currentPage() const { return Page(Pages->currentIndex()); }

void OptionsDialog::pageChanged()
{
    const Page p = currentPage();
    ButtonDefaut->setVisible(p == General || p == Appearance);
}

void OptionsDialog::showPageOf(QWidget *field)
{
    for (int i = 0; i < Pages->count(); ++i)
        if (Pages->widget(i)->isAncestorOf(field)) {
            ListOption->setCurrentRow(i);
            return;
        }
}

ProgramOptionFields OptionsDialog::fields() const
{
    ProgramOptionFields f = m_initial;
    f.ShowBalances = CheckShowBalances->isChecked();
    f.ShortDate = ComboDateFormat->currentData().toString(); // empty when none is chosen
    f.ModifAlert = CheckAlert_R->isChecked();
    f.CompletList = CheckListComplet->isChecked();
    f.NoteValue = qBound(0, spinValue(SpinNote, m_initial.NoteValue), 90);
    f.ConfirmExit = CheckExit->isChecked();
    f.IdPrec = spinValue(SpinPrecChq, 7);
    f.HideZero = CheckAffCat->isChecked();
    f.GroupData = CheckChartGroupData->isChecked();
    f.GroupDataPercent = spinValue(SpinChartGroupDataPercent, m_initial.GroupDataPercent);
    f.WelcomeScreen = chkWelcome->isChecked();
    f.DataPath = EditDir->text().trimmed();
    f.AutoSave = CheckSave->isChecked() && !EditSave->text().trimmed().isEmpty();
    f.SavePath = f.AutoSave ? EditSave->text().trimmed() : QString();
    f.SimulationPath = EditSimulation->text().trimmed();
    f.StatementFolder = EditStatementFolder->text().trimmed();
    f.WavFile = EditSon->text().trimmed();
    f.Sounds = CheckSon->isChecked();
    f.HLine = spinValue(SpinHLine, 46);
    f.ColorImp = PanelLineImp->value();
    f.ColorPair = PanelLinePair->value();
    f.ColorSelect = PanelLineSelect->value();
    f.ColorFontSelect = PanelFontSelect->value();
    f.ColorGradientStart = PanelIconDeb->value();
    f.ColorGradientEnd = PanelIconFin->value();
    f.Gradient = CheckGradiant->isChecked();
    f.Lines = CheckLine->isChecked();
    f.Protect = GroupPasse->isChecked();
    f.Password1 = EditPassword->text();
    f.Password2 = EditPasswordConfirm->text();
    f.Concepts.clear();
    for (int r = 0; r < strGridN43->rowCount(); ++r) {
        const QTableWidgetItem *code = strGridN43->item(r, 0);
        const QTableWidgetItem *text = strGridN43->item(r, 1);
        ConceptRow row{code ? code->text().trimmed() : QString(), text ? text->text() : QString()};
        if (!row.code.isEmpty())
            f.Concepts.append(row);
    }
    return f;
}

void OptionsDialog::buttonOkClick()
{
    const ProgramOptionFields f = fields();
    FieldErrors errors;
    for (const OptionFault &fault : checkOptionFields(f, m_currentDataPath)) {
        QWidget *field = nullptr;
        switch (fault.field) {
        case OptionFault::PasswordConfirm: field = EditPasswordConfirm; break;
        case OptionFault::DataFolder: field = EditDir; break;
        case OptionFault::Concepts: field = strGridN43; break;
        }
        errors.addError(fault.message, field);
    }
    if (!errors.isEmpty()) {
        errors.ShowErrors(m_prompts, QStringLiteral("Las opciones no pueden validarse"), [this](QWidget *w) { showPageOf(w); });
        return;
    }
    accept();
}

void OptionsDialog::buttonDefautClick()
{
    ProgramOptionFields f = fields();
    if (currentPage() == General) {
        setGeneralDefaults(f);
        // The hiding and grouping of chart data stay as they are.
        CheckShowBalances->setChecked(f.ShowBalances);
        CheckAlert_R->setChecked(f.ModifAlert);
        CheckListComplet->setChecked(f.CompletList);
        CheckExit->setChecked(f.ConfirmExit);
        chkWelcome->setChecked(f.WelcomeScreen);
        ComboDateFormat->setCurrentIndex(int(shortDateChoices().indexOf(f.ShortDate)));
        SpinNote->setValue(f.NoteValue);
        SpinPrecChq->setValue(f.IdPrec);
    } else if (currentPage() == Appearance) {
        setAppearanceDefaults(f);
        setColorPanels(f);
        CheckGradiant->setChecked(f.Gradient);
        CheckLine->setChecked(f.Lines);
        SpinHLine->setValue(f.HLine);
    }
}

void OptionsDialog::checkSaveClick()
{
    const bool on = CheckSave->isChecked();
    ButtonChangeSave->setEnabled(on);
    EditSave->setEnabled(on);
    if (!on)
        EditSave->clear();
}

bool OptionsDialog::takeFolder(OptionFolder which, QLineEdit *edit, const QString &folder)
{
    if (folder.trimmed().isEmpty())
        return false;
    const QString chosen = QDir::toNativeSeparators(QDir::cleanPath(folder.trimmed()));
    const QString refusal = folderChoiceRefusal(which, chosen, fields());
    if (!refusal.isEmpty()) {
        m_prompts.showMessage(refusal, mtWarning, mbOK);
        return false;
    }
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

bool OptionsDialog::chooseDataFolder(const QString &folder) { return takeFolder(OptionFolder::Data, EditDir, folder); }
bool OptionsDialog::chooseSaveFolder(const QString &folder) { return takeFolder(OptionFolder::Backup, EditSave, folder); }
bool OptionsDialog::chooseSimulationFolder(const QString &folder)
{
    return takeFolder(OptionFolder::Simulation, EditSimulation, folder);
}
bool OptionsDialog::chooseStatementFolder(const QString &folder)
{
    return takeFolder(OptionFolder::Statement, EditStatementFolder, folder);
}

void OptionsDialog::browseFolder(OptionFolder which, QLineEdit *edit, const QString &title)
{
    if (!chooseFolder)
        return;
    const QString folder = chooseFolder(title, edit->text().isEmpty() ? EditDir->text() : edit->text());
    if (!folder.isEmpty())
        takeFolder(which, edit, folder);
}

void OptionsDialog::pickColor(ColorSample *panel)
{
    if (!chooseColor)
        return;
    const QColor chosen = chooseColor(colorFromValue(panel->value()));
    if (!chosen.isValid())
        return;
    panel->setValue(valueFromColor(chosen));
    if (panel == PanelFontSelect)
        PanelLineSelect->setTextValue(panel->value());
}

void OptionsDialog::buttonTestWavClick()
{
    const QString file = EditSon->text().trimmed();
    if (file.isEmpty())
        return;
    if (!QFileInfo(file).isFile()) {
        m_prompts.showMessage(QStringLiteral("El archivo %1 no existe.").arg(file), mtWarning, mbOK);
        return;
    }
    if (m_playSound)
        m_playSound(file);
}

void OptionsDialog::buttonAucunClick()
{
    if (EditSon->text().isEmpty())
        return;
    if (m_prompts.showMessage(QStringLiteral("¿Quitar el archivo WAV actual?"), mtConfirmation, mbYes | mbCancel) != mrCancel)
        EditSon->clear();
}

void OptionsDialog::buttonParcourirClick()
{
    if (!chooseWavFile)
        return;
    const QString start = EditSon->text().isEmpty() ? QString() : QFileInfo(EditSon->text()).absolutePath();
    const QString file = chooseWavFile(start);
    if (!file.isEmpty())
        EditSon->setText(QDir::toNativeSeparators(file));
}
