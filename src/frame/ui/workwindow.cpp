/*
 * Gives every working window its shared behaviour and look. Constructing or activating a
 * WorkWindow makes it the program state's FORM_CORRENTE, and activation restyles it from the theme
 * of the main database. Closing asks queryClose once, emits closed() and then closes the MDI frame
 * around the window. Buttons carry a dynamic property, qvLook, which the style sheet matches
 * through its property selectors. An event filter sets that property so that at most one button
 * per window is drawn highlighted or marked. sfondoFinestra paints the background picture and
 * moves a free PICT panel by screen height.
 */
#include "frame/ui/workwindow.h"

#include "frame/programstate.h"
#include "frame/theme.h"
#include "platform/database.h"
#include "platform/datafolder.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTextEdit>

namespace qv {

namespace {

// Style-sheet colour text from the red, green and blue channels only; alpha is dropped.
QString css(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// Buttons follow the pointer and the focus: EVIDENZIA_PULSANTE on hover, MARCA_PULSANTE on focus.
class ButtonLook : public QObject {
public:
    using QObject::QObject;
    // Installed on each button by applicaColori and parented to it, so the filter goes away with
    // the button.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && e->type() == QEvent::Enter)
            evidenziaPulsante(w);
        else if (w && (e->type() == QEvent::FocusIn || e->type() == QEvent::FocusOut))
            marcaPulsante(w);
        // Never consumes the event, so the button still gets its own hover and focus handling.
        return false;
    }
};

// The style only re-reads property selectors after an unpolish/polish pair; the early return
// spares that work when the look is unchanged.
void setLook(QWidget* b, const char* look)
{
    if (b->property("qvLook").toString() == QLatin1String(look))
        return;
    b->setProperty("qvLook", QString::fromLatin1(look));
    b->style()->unpolish(b);
    b->style()->polish(b);
}

// Clears every button in the window first, so the look set next is the only one showing.
void resetButtons(QWidget* window)
{
    for (QPushButton* b : window->findChildren<QPushButton*>())
        setLook(b, "");
}

// The nearest WorkWindow above the button, so buttons in other windows keep their looks; the
// top-level window is the fallback.
QWidget* windowOf(QWidget* button)
{
    QWidget* w = button->window();
    for (QWidget* p = button->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<WorkWindow*>(p))
            return p;
    return w;
}

} // namespace

WorkWindow::WorkWindow(QWidget* parent)
    : QWidget(parent)
{
    // A window counts as current from its load, before the MDI area first activates it.
    state().FORM_CORRENTE = this;
}

void WorkWindow::activate()
{
    state().FORM_CORRENTE = this;
    // A window that turned theming off keeps whatever style it set itself.
    if (m_appliesTheme)
        applicaColori(this);
    onActivated();
}

bool WorkWindow::closeWindow()
{
    // Inside the MDI area the frame is closed, which closes this window through closeEvent and
    // removes the frame as well.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        return frame->close();
    return close();
}

void WorkWindow::closeEvent(QCloseEvent* e)
{
    // The guard asks once: a close already accepted (the frame closing after its window) passes.
    if (!m_closeAccepted && !queryClose()) {
        // Ignoring the event keeps both the window and its frame open.
        e->ignore();
        return;
    }
    e->accept();
    // m_closeAccepted is set before the frame is closed, so the close event the frame sends back
    // is accepted without asking queryClose again and without a second closed() signal.
    if (!m_closeAccepted) {
        m_closeAccepted = true;
        emit closed();
        // Queued, so the frame closes after this event handler has returned rather than inside it.
        if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
            QMetaObject::invokeMethod(frame, &QMdiSubWindow::close, Qt::QueuedConnection);
    }
}

void applicaColori(QWidget* w)
{
    if (!w)
        return;
    // Without an open main database the default theme is used, so the window is still styled.
    const ThemeColors t = state().DB_PRINCIPALE ? loadTheme(*state().DB_PRINCIPALE) : defaultTheme();
    // %1 is the text colour, %2 the field background and %3 the label colour in the sheet below.
    const QString field = css(t.campo), text = css(t.testo), label = css(t.label);
    const QString sheet = QStringLiteral(
        "QLineEdit, QTextEdit, QPlainTextEdit, QDateEdit, QSpinBox { color: %1; background-color: %2; border: none;"
        " font-family: 'Tahoma'; font-size: 8pt; padding: 1px 2px; }"
        "QLineEdit:read-only { }"
        "QComboBox { color: %1; background-color: %2; font-family: 'Tahoma'; font-size: 8pt; }"
        "QPushButton { color: %1; font-family: 'Tahoma'; font-size: 8pt; font-weight: normal;"
        " border: 1px solid rgb(47,94,130); border-radius: 3px; padding: 3px 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(214,232,245), stop:0.5 rgb(150,190,220), stop:1 rgb(108,158,196)); }"
        "QPushButton:disabled { color: rgb(120,130,140); background: rgb(205,212,218); border-color: rgb(160,170,180); }"
        "QPushButton[qvLook=\"hover\"] { color: rgb(255,255,0); font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 rgb(92,140,180), stop:1 rgb(47,94,130)); }"
        "QPushButton[qvLook=\"focus\"] { color: rgb(0,0,0); font-weight: bold; }"
        "QPushButton[qvLook=\"focus\"]:disabled, QPushButton[qvLook=\"hover\"]:disabled { color: rgb(120,130,140);"
        " font-weight: normal; background: rgb(205,212,218); border-color: rgb(160,170,180); }"
        "QLabel { color: %3; font-family: 'Tahoma'; font-size: 8pt; background: transparent; }"
        "QLabel#titolo { color: rgb(63,137,192); font-family: 'Verdana'; font-size: 12pt; font-weight: bold; }"
        "QCheckBox, QRadioButton, QGroupBox { color: %3; font-family: 'Tahoma'; font-size: 8pt; }")
        .arg(text, field, label);
    // Replaces any sheet the window had, and it cascades to every child widget.
    w->setStyleSheet(sheet);
    // Only the first child named "titolo" is moved; it keeps its x and goes to y = 10.
    if (auto* titolo = w->findChild<QLabel*>(QStringLiteral("titolo")))
        titolo->move(titolo->x(), 10);
    // Marks buttons that already have a ButtonLook, so calling applicaColori again on each
    // activation does not stack filters.
    static const char* kLookInstalled = "qvLookInstalled";
    for (QPushButton* b : w->findChildren<QPushButton*>()) {
        if (!b->property(kLookInstalled).toBool()) {
            b->installEventFilter(new ButtonLook(b));
            b->setProperty(kLookInstalled, true);
        }
        // Buttons added after this call get neither the filter nor the cursor until the next call.
        b->setCursor(Qt::PointingHandCursor);
    }
}

// Screen heights not listed, and 0 when no screen is known, use the last placement: 1080 gives
// (300, 220), while 768 gives (130, 130).
QPoint pictPlacement(int h)
{
    // (left, top) returned as QPoint(x = left, y = top)
    switch (h) {
    case 600: return {3, 55};
    case 768: return {130, 130};
    case 864: return {170, 160};
    case 960: return {250, 200};
    case 1024: return {250, 220};
    default: return {300, 220};
    }
}

void sfondoFinestra(QWidget* w)
{
    if (!w)
        return;
    // Needed for the palette's Window brush to be painted behind the widget.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    // The background picture is drawn from its SVG once per run, not at every window opening.
    static const QPixmap pix(DataFolder::resourceDir() + QStringLiteral("/resources/sfondi/base_scolorata.svg"));
    // When the picture cannot be loaded, a flat colour takes its place.
    if (!pix.isNull())
        pal.setBrush(QPalette::Window, QBrush(pix));
    else
        pal.setColor(QPalette::Window, QColor(236, 240, 244));
    w->setPalette(pal);
    if (auto* pict = w->findChild<QWidget*>(QStringLiteral("PICT"))) {
        // The window's own screen, and the primary one before the window has been placed on a
        // screen.
        const QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
        const int h = screen ? screen->geometry().height() : 0;
        const QPoint p = pictPlacement(h);
        // A panel inside a layout keeps its place; a free panel goes where the screen size says.
        const QWidget* parent = pict->parentWidget();
        // Moving a widget that a layout manages would be undone by the layout's next pass, so only
        // a free panel is moved.
        if (!(parent && parent->layout() && parent->layout()->indexOf(pict) >= 0))
            pict->move(p.x(), p.y());
        // The panel stays transparent so the window's background picture shows through it.
        pict->setAutoFillBackground(false);
    }
}

// Called on pointer entry; any focus mark elsewhere in the window is cleared.
void evidenziaPulsante(QWidget* b)
{
    resetButtons(windowOf(b));
    setLook(b, "hover");
}

// Called on both focus gain and focus loss, so the button that last changed focus is the one
// marked.
void marcaPulsante(QWidget* b)
{
    resetButtons(windowOf(b));
    setLook(b, "focus");
}

} // namespace qv
