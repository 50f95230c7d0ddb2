/*
 * Puts the program's splash, about, password and progress windows on screen and turns the core's
 * questions into modal Spanish message boxes. Callers reach the boxes through the UserPrompts
 * interface: Application forwards to the prompts it was given or, without any, to its own
 * WidgetUi. A box or password prompt swaps the hourglass for an arrow, runs modally and translates
 * the user's choice into a result. The splash and progress windows delete themselves when closed,
 * so their holders use a QPointer and clear it straight after closing.
 */
#include "app/Application.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QLineEdit>
#include <QMessageBox>
#include <QStyle>
#include <QSpacerItem>
#include <QGridLayout>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <limits>


namespace {

// Centres by the frame, title bar included, within the screen area that panels leave free. On a
// free area of 1920 x 1040 at the origin, a 380 x 300 frame lands at (770, 370). The size must be
// settled before the call, because a later resize keeps the top left corner and not the centre.
void centreOnScreen(QWidget *w)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = w->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

// While the hourglass is on, a box or prompt shows the normal arrow.
class ArrowWhileModal
{
public:
    // Qt keeps override cursors on a stack. Whether one was on is recorded here, so that the
    // destructor takes off just the arrow pushed here and the hourglass below it shows again.
    ArrowWhileModal() : m_active(QApplication::overrideCursor() != nullptr)
    {
        if (m_active)
            QApplication::setOverrideCursor(Qt::ArrowCursor);
    }
    ~ArrowWhileModal()
    {
        if (m_active)
            QApplication::restoreOverrideCursor();
    }
private:
    bool m_active;
};

// The link target is a fixed "#": the click handlers take the address from the dialog's fields,
// not from the link. Escaping keeps characters such as "&" or "<" in an address from being read as
// markup.
QString linkHtml(const QString &text)
{
    return QStringLiteral("<a href=\"#\">%1</a>").arg(text.toHtmlEscaped());
}

} // namespace

// ---- Splash -----------------------------------------------------------------

SplashScreen::SplashScreen(const QString &folder)
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmMySplash"));
    // Closing frees the window, and closeSplash relies on that. An instance must therefore be
    // created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowOpacity(180.0 / 255.0);
    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("imgSplash"));
    // Size of the drawn splash; a picture that loads replaces it with its own size.
    QSize size(289, 225);
    const QString file = folder + QStringLiteral("splash.jpg");
    if (QFileInfo(file).isFile()) {
        QPixmap picture;
        if (picture.load(file) && !picture.isNull()) {
            m_picture->setPixmap(picture);
            size = picture.size();
            // Set only after a successful load, so a file that exists but can't be decoded also
            // gets the drawn splash below.
            m_hasPicture = true;
        }
    }
    if (!m_hasPicture) {
        // No picture beside the program: a plain one with the product's name.
        const qreal dpr = devicePixelRatioF();
        // The pixmap is made in device pixels while the painter keeps working in logical ones. At
        // a ratio of 2 it holds 578 x 450 pixels, yet the coordinates below still run to 289 x
        // 225.
        QPixmap pm(size * dpr);
        pm.setDevicePixelRatio(dpr);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, size.height());
        g.setColorAt(0, QColor(0x2F, 0x6F, 0xB5));
        g.setColorAt(1, QColor(0x1A, 0x3C, 0x66));
        p.fillRect(QRect(QPoint(0, 0), size), g);
        p.setPen(Qt::white);
        QFont f = font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 2.2);
        p.setFont(f);
        p.drawText(QRect(0, 60, size.width(), 50), Qt::AlignCenter, QStringLiteral("VLK Talvera"));
        f.setBold(false);
        f.setPointSizeF(font().pointSizeF() * 1.2);
        p.setFont(f);
        p.drawText(QRect(0, 105, size.width(), 30), Qt::AlignCenter, QStringLiteral("2010"));
        f.setPointSizeF(font().pointSizeF());
        p.setFont(f);
        p.drawText(QRect(0, size.height() - 40, size.width(), 24), Qt::AlignCenter, QStringLiteral("Cargando..."));
        // Painting has to end before the pixmap is handed to the label, because a pixmap shouldn't
        // be copied while a painter is active on it.
        p.end();
        m_picture->setPixmap(pm);
    }
    m_picture->setGeometry(0, 0, size.width(), size.height());
    // The size is fixed before centring, which works from the current frame.
    setFixedSize(size);
    centreOnScreen(this);
}

// ---- About ------------------------------------------------------------------

AboutDialog::AboutDialog(UserPrompts &prompts, Settings *settings, QWidget *parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Acerca de"));
    auto *layout = new QVBoxLayout(this);

    m_productLabel = new QLabel(this);
    m_productLabel->setObjectName(QStringLiteral("lblProducto"));
    QFont bold = m_productLabel->font();
    bold.setBold(true);
    m_productLabel->setFont(bold);
    const QString title = QApplication::applicationName();
    m_productLabel->setText(title.isEmpty() ? QStringLiteral("VLK Talvera") : title);

    m_versionLabel = new QLabel(QStringLiteral("Versión"), this);
    m_versionLabel->setObjectName(QStringLiteral("lblVersion"));
    // The version is appended to the word already in the label.
    m_versionLabel->setText(m_versionLabel->text() + QLatin1Char(' ') + getFileVersionText());

    m_webLabel = new QLabel(this);
    m_webLabel->setObjectName(QStringLiteral("lblWeb"));
    m_webLabel->setCursor(Qt::PointingHandCursor);
    m_webLabel->setTextFormat(Qt::RichText);
    // The label doesn't open links by itself; it only signals the click, and the handler passes
    // the stored address to openWebAddress together with the prompts.
    connect(m_webLabel, &QLabel::linkActivated, this, [this] { webLinkActivated(); });

    m_emailLabel = new QLabel(this);
    m_emailLabel->setObjectName(QStringLiteral("lblEmail"));
    m_emailLabel->setCursor(Qt::PointingHandCursor);
    m_emailLabel->setTextFormat(Qt::RichText);
    connect(m_emailLabel, &QLabel::linkActivated, this, [this] { emailLinkActivated(); });

    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    m_memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_memo->setPlainText(QStringLiteral(
        "Este programa se ofrece tal cual, sin garantía de ningún tipo, expresa o implícita. "
        "El autor no responde de los daños que pudiera causar su uso.\n\n"
        "Sus cuentas se guardan solo en este equipo: haga copias de seguridad con regularidad."));

    m_okButton = new QPushButton(QStringLiteral("Aceptar"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);

    layout->addWidget(m_productLabel);
    layout->addWidget(m_versionLabel);
    layout->addWidget(m_webLabel);
    layout->addWidget(m_emailLabel);
    layout->addWidget(m_memo);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    layout->addLayout(buttons);

    // Without a settings store both addresses stay empty, and the setters below then hide their
    // labels. The setters write to the labels, so they can run only once those exist.
    QString web, email;
    if (settings) {
        web = settings->readValueDef(QStringLiteral("AboutWeb"), QString()).toString();
        email = settings->readValueDef(QStringLiteral("AboutEmail"), QString()).toString();
    }
    setWebAddress(web);
    setEmailAddress(email);
    resize(380, 300);
}

// An address of blanks only becomes empty after trimming, which hides the label. Calling this
// again later with a real address shows it again.
void AboutDialog::setWebAddress(const QString &address)
{
    m_web = address.trimmed();
    m_webLabel->setText(linkHtml(m_web));
    m_webLabel->setVisible(!m_web.isEmpty());
}

// Takes the bare address: emailLinkActivated puts "mailto:" in front, so passing it here as well
// would double it.
void AboutDialog::setEmailAddress(const QString &address)
{
    m_email = address.trimmed();
    m_emailLabel->setText(linkHtml(m_email));
    m_emailLabel->setVisible(!m_email.isEmpty());
}

void AboutDialog::webLinkActivated()
{
    if (!m_web.isEmpty())
        openWebAddress(m_prompts, m_web);
}

void AboutDialog::emailLinkActivated()
{
    if (!m_email.isEmpty())
        openWebAddress(m_prompts, QStringLiteral("mailto:") + m_email);
}

// ---- Password ---------------------------------------------------------------

PasswordDialog::PasswordDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PasswordDlg"));
    setWindowTitle(QStringLiteral("Contraseña de acceso"));
    auto *layout = new QVBoxLayout(this);

    m_captionLabel = new QLabel(this);
    m_captionLabel->setObjectName(QStringLiteral("LabelFCaption"));
    m_captionLabel->setAlignment(Qt::AlignCenter);
    m_captionLabel->setWordWrap(true);
    // Plain text keeps a caption with "<" or "&" in it, such as one built from a file name, from
    // being taken for rich text.
    m_captionLabel->setTextFormat(Qt::PlainText);

    m_attemptLabel = new QLabel(this);
    m_attemptLabel->setObjectName(QStringLiteral("Label2"));
    m_attemptLabel->setAlignment(Qt::AlignCenter);
    m_attemptLabel->setTextFormat(Qt::PlainText);

    m_passwordEdit = new QLineEdit(this);
    m_passwordEdit->setObjectName(QStringLiteral("Password"));
    m_passwordEdit->setEchoMode(QLineEdit::Password);

    m_okButton = new QPushButton(QStringLiteral("&Aceptar"), this);
    m_okButton->setObjectName(QStringLiteral("Button1"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("&Cancelar"), this);
    m_cancelButton->setObjectName(QStringLiteral("ButtonCancel"));
    // The buttons only end the dialog as accepted or rejected. The typed text stays in the edit
    // until the caller reads it with password() and clears it.
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    layout->addWidget(m_captionLabel);
    layout->addWidget(m_attemptLabel);
    layout->addWidget(m_passwordEdit);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    layout->addLayout(buttons);
    setMinimumWidth(320);
}

void PasswordDialog::setCaption(const QString &caption)
{
    m_captionLabel->setText(caption);
}

void PasswordDialog::setAttempt(const QString &attempt)
{
    m_attemptLabel->setText(attempt);
}

QString PasswordDialog::password() const
{
    return m_passwordEdit->text();
}

void PasswordDialog::clearPassword()
{
    m_passwordEdit->clear();
}

// Captions are set after construction and can change the size, so centring waits until the dialog
// is shown. Focus goes to the edit so that the user can type at once.
void PasswordDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    centreOnScreen(this);
    m_passwordEdit->setFocus();
}

// ---- Progress ---------------------------------------------------------------

OpenProgressWindow::OpenProgressWindow(const QString &title, const QStringList &barTitles, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormOpenProgress"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    outer->addWidget(frame);
    auto *layout = new QVBoxLayout(frame);

    m_titleLabel = new QLabel(title, frame);
    m_titleLabel->setTextFormat(Qt::PlainText);
    layout->addWidget(m_titleLabel);
    for (const QString &text : barTitles) {
        auto *label = new QLabel(text, frame);
        label->setTextFormat(Qt::PlainText);
        auto *bar = new QProgressBar(frame);
        // A range of 0 to 0 would turn the bar into Qt's moving "busy" display; 0 to 1 shows an
        // empty bar until the first setProgress.
        bar->setRange(0, 1);
        bar->setValue(0);
        layout->addWidget(label);
        layout->addWidget(bar);
        m_labels.append(label);
        m_bars.append(bar);
    }
    // Object names go by position, not by title. Bars after the third get none, and fewer than
    // three use just the first names.
    static const char *const kNames[] = {"ProgressBarEcheances", "ProgressBarBudgets", "ProgressBarOperations"};
    for (int i = 0; i < m_bars.size() && i < 3; ++i)
        m_bars[i]->setObjectName(QLatin1String(kNames[i]));
    setMinimumWidth(340);
    // Brings the window to the size its labels and bars need before it is centred.
    adjustSize();
    centreOnScreen(this);
}

// Shows `value` of `maximum` on the bar at index `bar`, counted from 0 in the order of the titles.
// An index outside the list is ignored, so a caller may report more stages than the window has
// bars.
void OpenProgressWindow::setProgress(int bar, qint64 value, qint64 maximum)
{
    if (bar < 0 || bar >= m_bars.size())
        return;
    // The maximum is raised to 1 before the value is limited to it. A call with value 7 and
    // maximum 0 thus shows 1 of 1, a full bar, and not the busy display.
    maximum = qMax<qint64>(maximum, 1);
    value = qBound<qint64>(0, value, maximum);
    // QProgressBar counts in int: scale larger counts down.
    while (maximum > std::numeric_limits<int>::max()) {
        // Halving both keeps the proportion. A value of 3,000,000,000 out of 6,000,000,000 is
        // halved twice and shows as 750,000,000 out of 1,500,000,000.
        maximum /= 2;
        value /= 2;
    }
    m_bars[bar]->setRange(0, int(maximum));
    m_bars[bar]->setValue(int(value));
    // repaint() draws at once, while update() would wait for the event loop, which a long task may
    // not reach until it ends.
    if (isVisible())
        repaint();
}

// ---- WidgetUi ---------------------------------------------------------------

void fitMessageBoxTitle(QMessageBox &box)
{
    // A message box sizes itself from its text and buttons: a longer title
    // would be cut by the window manager. The room the title needs (its text
    // in the bold title font, the window's icon and buttons) is held open by
    // a spacer under the box's contents.
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    // Relies on QMessageBox using a grid layout; with another layout the box keeps its own size.
    if (!grid || box.windowTitle().isEmpty())
        return;
    QFont font = box.font();
    font.setBold(true);
    // An estimate of the space for icon, buttons and margins: with a title bar 30 pixels high it
    // comes to 114.
    const int decoration = 3 * box.style()->pixelMetric(QStyle::PM_TitleBarHeight) + 24;
    const int needed = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + decoration;
    // The spacer takes a new last row across the columns present now, so the box must have its
    // text and buttons before this runs. The layout owns the spacer.
    grid->addItem(new QSpacerItem(needed, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The pointer is null when the window has already deleted itself, and deleting null does nothing.
WidgetUi::~WidgetUi() { delete m_progress.data(); }

// Shows a modal box and returns the mr... code of the button pressed. The choices list ties
// standard button, Spanish text and result together, so a new button set needs an entry there and
// nothing in the steps after it.
int WidgetUi::messageBox(const QString &text, const QString &caption, BoxIcon icon, BoxButtons buttons,
                         int defaultAnswer)
{
    ArrowWhileModal arrow;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    switch (icon) {
    case BoxIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case BoxIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case BoxIcon::Information: box.setIcon(QMessageBox::Information); break;
    case BoxIcon::Question: box.setIcon(QMessageBox::Question); break;
    case BoxIcon::None: break;
    }
    struct Choice { QMessageBox::StandardButton button; const char *text; int result; };
    QList<Choice> choices;
    switch (buttons) {
    case BoxButtons::Ok: choices = {{QMessageBox::Ok, "Aceptar", mrOk}}; break;
    case BoxButtons::OkCancel:
        choices = {{QMessageBox::Ok, "Aceptar", mrOk}, {QMessageBox::Cancel, "Cancelar", mrCancel}};
        break;
    case BoxButtons::YesNo: choices = {{QMessageBox::Yes, "Sí", mrYes}, {QMessageBox::No, "No", mrNo}}; break;
    case BoxButtons::YesNoCancel:
        choices = {{QMessageBox::Yes, "Sí", mrYes}, {QMessageBox::No, "No", mrNo},
                   {QMessageBox::Cancel, "Cancelar", mrCancel}};
        break;
    case BoxButtons::RetryCancel:
        choices = {{QMessageBox::Retry, "Reintentar", mrRetry}, {QMessageBox::Cancel, "Cancelar", mrCancel}};
        break;
    case BoxButtons::AbortRetryIgnore:
        choices = {{QMessageBox::Abort, "Anular", mrAbort}, {QMessageBox::Retry, "Reintentar", mrRetry},
                   {QMessageBox::Ignore, "Omitir", mrIgnore}};
        break;
    }
    QMessageBox::StandardButtons set;
    for (const Choice &c : choices)
        set |= c.button;
    box.setStandardButtons(set);
    // box.button() finds a button only after setStandardButtons has created it, so the texts are
    // replaced here. They are stored as UTF-8, which "Sí" needs.
    for (const Choice &c : choices)
        box.button(c.button)->setText(QString::fromUtf8(c.text));
    // boxDefault settles which result Enter should give. If that result isn't among the choices,
    // no default is set here and Qt picks one.
    const int enter = boxDefault(buttons, defaultAnswer);
    for (const Choice &c : choices)
        if (c.result == enter)
            box.setDefaultButton(c.button);
    // Escape and the window's close button: Cancel, else No, else the first button.
    if (set & QMessageBox::Cancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (set & QMessageBox::No)
        box.setEscapeButton(QMessageBox::No);
    else
        box.setEscapeButton(choices.first().button);

    // Comes after the texts and buttons are in place, as the title spacer is fitted to the
    // finished layout.
    fitMessageBoxTitle(box);
    box.exec();
    const QAbstractButton *clicked = box.clickedButton();
    // Stands when no listed button was clicked. Escape counts as a click on the escape button
    // chosen above: it gives mrNo for YesNo, mrAbort for AbortRetryIgnore and mrOk for a lone Ok.
    int result = mrCancel;
    for (const Choice &c : choices)
        if (clicked && clicked == box.button(c.button))
            result = c.result;
    updateAllForms();
    return result;
}

// Returns the index of the chosen text in `choices`, or -1 when the button clicked isn't one of
// them, as with an empty list, where Qt supplies its own button.
int WidgetUi::askChoice(const QString &caption, const QString &text, const QStringList &choices, int defaultChoice)
{
    ArrowWhileModal arrow;
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(caption);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QList<QAbstractButton *> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The last choice is the cancelling one: it gets the reject role and answers Escape, so
        // callers must put their way out at the end.
        const bool cancelling = i == choices.size() - 1;
        buttons.append(box.addButton(choices[i], cancelling ? QMessageBox::RejectRole : QMessageBox::AcceptRole));
    }
    if (!buttons.isEmpty()) {
        box.setEscapeButton(buttons.last());
        // A default outside the list falls back to the last choice. With three choices, both -1
        // and 5 select index 2.
        const qsizetype enter = defaultChoice >= 0 && defaultChoice < buttons.size() ? defaultChoice : buttons.size() - 1;
        box.setDefaultButton(qobject_cast<QPushButton *>(buttons.at(enter)));
    }
    box.exec();
    return int(buttons.indexOf(box.clickedButton()));
}

bool WidgetUi::askYesNo(const QString &caption, const QString &text, const QString &detail, int defaultAnswer)
{
    ArrowWhileModal arrow;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No,
                    QApplication::activeWindow());
    box.setInformativeText(detail);
    box.button(QMessageBox::Yes)->setText(QStringLiteral("Sí"));
    box.button(QMessageBox::No)->setText(QStringLiteral("No"));
    // Any default other than mrNo, mrNone included, puts Enter on Yes.
    box.setDefaultButton(defaultAnswer == mrNo ? QMessageBox::No : QMessageBox::Yes);
    // Closing the box without choosing counts as No, so the function then returns false.
    box.setEscapeButton(QMessageBox::No);
    fitMessageBoxTitle(box);
    box.exec();
    const bool yes = box.clickedButton() == box.button(QMessageBox::Yes);
    updateAllForms();
    return yes;
}

void WidgetUi::showInfo(const QString &caption, const QString &text, const QString &detail)
{
    ArrowWhileModal arrow;
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setInformativeText(detail);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    fitMessageBoxTitle(box);
    box.exec();
    updateAllForms();
}

void WidgetUi::showError(const QString &text, const QString &detail)
{
    ArrowWhileModal arrow;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Error"), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.setInformativeText(detail);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    fitMessageBoxTitle(box);
    box.exec();
    updateAllForms();
}

// Returns true when the dialog was accepted, even with an empty password. `typed` may be null and
// is left untouched on cancel.
bool WidgetUi::promptPassword(const QString &caption, const QString &attempt, QString *typed)
{
    ArrowWhileModal arrow;
    PasswordDialog dlg(QApplication::activeWindow());
    dlg.setCaption(caption);
    dlg.setAttempt(attempt);
    dlg.clearPassword();
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (ok && typed)
        *typed = dlg.password();
    // Must follow the read above, as it empties the edit that password() reads from.
    dlg.clearPassword();
    return ok;
}

// Calls stack up: two calls with true need two with false before the normal cursor returns. The
// test on the way down makes a surplus false harmless.
void WidgetUi::setWaitCursor(bool on)
{
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void WidgetUi::progressBegin(const QString &title, const QStringList &bars)
{
    // A window left from an earlier task is removed first, so at most one is held at a time.
    delete m_progress.data();
    m_progress = new OpenProgressWindow(title, bars);
    m_progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress->show();
    // Draws the window now, because the task that follows may keep the event loop from running.
    m_progress->repaint();
}

void WidgetUi::progressSet(int bar, qint64 value, qint64 maximum)
{
    // Reports that arrive before progressBegin or after progressEnd are dropped.
    if (m_progress)
        m_progress->setProgress(bar, value, maximum);
}

void WidgetUi::progressEnd()
{
    if (m_progress)
        m_progress->close(); // deletes itself
    // Closing only schedules the deletion, so the QPointer could still point to the closed window
    // for a while. Clearing it makes later progressSet calls stop at once.
    m_progress = nullptr;
}

// ---- Application object -----------------------------------------------------

Application::Application(bool showSplash, UserPrompts *prompts) : m_prompts(prompts ? prompts : &m_ui)
{
    // m_config is read when the factory runs, not here, so a store given later through setConfig
    // is the one the about window uses.
    m_aboutFactory = [this](QWidget *parent) -> QDialog * { return new AboutDialog(*m_prompts, m_config, parent); };
    if (showSplash) {
        m_splash = new SplashScreen(getAppPath());
        m_splash->show();
        // Paints the splash before the event loop starts; otherwise it could stay blank during
        // start-up.
        m_splash->repaint();
    }
}

Application::~Application()
{
    closeSplash();
}

QString Application::getAppPath() { return programFolder(); }

// May be called repeatedly, or when no splash was ever shown: the pointer is then null and nothing
// happens.
void Application::closeSplash()
{
    if (m_splash)
        m_splash->close(); // deletes itself
    m_splash = nullptr;
}

void Application::showAbout(QWidget *parent)
{
    // An empty factory falls back to the built-in dialog, and a factory that returns null means no
    // window. The QPointer is needed because the dialog can be deleted while exec() runs.
    QPointer<QDialog> about = m_aboutFactory ? m_aboutFactory(parent) : new AboutDialog(*m_prompts, m_config, parent);
    if (!about)
        return;
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->exec();
    // Covers a dialog that outlived exec(). A second deleteLater on one already due for deletion
    // has no further effect.
    if (about)
        about->deleteLater();
}

bool Application::AskYesNo(const QString &caption, const QString &text, const QString &detail)
{
    return m_prompts->askYesNo(caption, text, detail);
}

void Application::ShowInfo(const QString &caption, const QString &text, const QString &detail)
{
    m_prompts->showInfo(caption, text, detail);
}

void Application::ShowError(const QString &text, const QString &detail) { m_prompts->showError(text, detail); }

// update() only queues a repaint, and Qt merges repeated requests, so the active window being
// listed twice costs nothing. There is no active window while another program has the focus, hence
// the test.
void updateAllForms()
{
    if (QWidget *active = QApplication::activeWindow())
        active->update();
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            w->update();
}

// AboutDialog reads the application name back for its heading, so this should run before one is
// created.
void setProgramNames()
{
    QApplication::setApplicationName(QStringLiteral("VLK Talvera"));
    QApplication::setOrganizationName(QStringLiteral("VLK"));
}
