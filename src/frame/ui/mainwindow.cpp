#include "frame/ui/mainwindow.h"

#include "frame/navigation/menus.h"
#include "frame/parameters/parametersstore.h"
#include "frame/programstate.h"
#include "frame/theme.h"
#include "frame/ui/clicklabel.h"
#include "frame/ui/primofrm.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "maintenance/ui/exitbackup.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/liveupdate.h"
#include "platform/messages.h"
#include "platform/shell.h"
#include "platform/ui/printersurface.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <QVBoxLayout>

namespace qv {

namespace {
MainWindow* g_main = nullptr;
int g_printerOverride = -1;
std::function<void()> g_quit;

void quitProgram()
{
    if (g_quit)
        g_quit();
    else
        QCoreApplication::exit(0);
}

QFont captionFont(const char* family, qreal pt, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSizeF(pt);
    f.setBold(bold);
    return f;
}
} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QMainWindow(parent)
{
    g_main = this;
    setObjectName(QStringLiteral("MDI"));
    setWindowTitle(QStringLiteral("QUARVELLO"));
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icona.svg")));
    buildUi();
    enableMenus(false);
}

MainWindow::~MainWindow()
{
    if (g_main == this)
        g_main = nullptr;
}

MainWindow* MainWindow::instance()
{
    return g_main;
}

void MainWindow::buildUi()
{
    auto* central = new QWidget(this);
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    m_toolbar = new QFrame(central);
    m_toolbar->setObjectName(QStringLiteral("toolbar"));
    m_toolbar->setFixedHeight(32); // 480 twips
    m_toolbar->setStyleSheet(QStringLiteral(
        "QFrame#toolbar { background-color: rgb(84,147,188); border-image: url(:/pictures/toolbar.svg) 0 0 0 0 stretch stretch; }"));
    auto* bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(140, 0, 12, 0);
    bar->setSpacing(26);
    int slot = 0;
    for (const TopMenu& m : topMenus()) {
        auto* l = new ClickLabel(m.caption, m_toolbar);
        l->setObjectName(QStringLiteral("menu(%1)").arg(m.index));
        l->setFont(captionFont("Tahoma", 8.25, true));
        l->setCaptionColor(captionNormal());
        const int idx = m.index;
        connect(l, &ClickLabel::clicked, this, [this, idx] { clickTopMenu(idx); });
        m_menus[size_t(idx)] = l;
        bar->addWidget(l);
        ++slot;
    }
    bar->addStretch();
    outer->addWidget(m_toolbar);

    auto* body = new QHBoxLayout();
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    m_baseMenu = new QFrame(central);
    m_baseMenu->setObjectName(QStringLiteral("BASEMENU"));
    m_baseMenu->setFixedWidth(122); // 1830 twips
    m_baseMenu->setStyleSheet(QStringLiteral(
        "QFrame#BASEMENU { background-color: rgb(230,182,19); border-image: url(:/pictures/baseleft.svg) 0 0 0 0 stretch stretch; }"));
    for (int i = 0; i < kPanelEntries; ++i) {
        auto* l = new ClickLabel(QString(), m_baseMenu);
        l->setObjectName(QStringLiteral("lbl(%1)").arg(i));
        l->setFont(captionFont("Arial", 8.25, false));
        l->setAlignment(Qt::AlignCenter);
        l->setCaptionColor(captionNormal());
        connect(l, &ClickLabel::clicked, this, [this, i] { clickPanel(i); });
        m_entries[size_t(i)] = l;
    }
    const char* webNames[4] = {"webdietro", "webavanti", "webstop", "webagg"};
    const char* webCaptions[4] = {"<<", ">>", "Stop", "Agg."};
    for (int i = 0; i < 4; ++i) {
        auto* l = new ClickLabel(QString::fromLatin1(webCaptions[i]), m_baseMenu);
        l->setObjectName(QString::fromLatin1(webNames[i]));
        l->setFont(captionFont("Tahoma", 8.25, true));
        l->setCaptionColor(Qt::white);
        l->hide();
        m_webLabels[size_t(i)] = l;
    }
    body->addWidget(m_baseMenu);

    m_mdi = new QMdiArea(central);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(QColor(192, 192, 192));
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);
    body->addWidget(m_mdi, 1);
    outer->addLayout(body, 1);
    setCentralWidget(central);
    setStyleSheet(QStringLiteral("QMainWindow#MDI { background-color: rgb(192,192,192); }"));
}

void MainWindow::enableMenus(bool on)
{
    for (ClickLabel* l : m_menus)
        l->setEnabled(on);
}

bool MainWindow::menusEnabled() const
{
    return m_menus[0]->isEnabled();
}

void MainWindow::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    if (!m_activatedOnce) {
        m_activatedOnce = true;
        QTimer::singleShot(0, this, &MainWindow::activateMain);
    }
}

void MainWindow::activateMain()
{
    // SFONDO_PRINCIPALE: the main background, whatever the screen size.
    const QString path = DataFolder::resourceDir() + QStringLiteral("/resources/sfondi/base_colore.svg");
    if (!QFileInfo::exists(path)) {
        msg().error(QStringLiteral("Errore d'installazione: manca il file immagine per il completamento dell'interfaccia!"));
    } else {
        QPixmap pix(path);
        if (!pix.isNull())
            m_mdi->setBackground(QBrush(pix.scaled(QSize(1600, 1000), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)));
    }
    layoutPanel();
    QDir::setCurrent(DataFolder::path());
}

void MainWindow::resizeEvent(QResizeEvent* e)
{
    QMainWindow::resizeEvent(e);
    layoutPanel();
}

void MainWindow::layoutPanel()
{
    const int h = height();
    for (int i = 0; i < kPanelEntries; ++i) {
        ClickLabel* l = m_entries[size_t(i)];
        l->adjustSize();
        l->move(qMax(0, (m_baseMenu->width() - l->width()) / 2), panelEntryTop(h, i) - m_toolbar->height());
    }
    int y = m_baseMenu->height() - 30;
    int x = 6;
    for (ClickLabel* l : m_webLabels) {
        l->adjustSize();
        l->move(x, y);
        x += l->width() + 8;
    }
}

QString MainWindow::panelCaption(int e) const
{
    return e >= 0 && e < kPanelEntries ? m_entries[size_t(e)]->text() : QString();
}

void MainWindow::showBrowserLabels(bool on)
{
    for (ClickLabel* l : m_webLabels)
        l->setVisible(on);
}

void MainWindow::clickTopMenu(int m)
{
    if (m < 0 || m >= kMenuCount)
        return;
    for (ClickLabel* l : m_menus)
        l->setCaptionColor(captionNormal());
    for (int i = 0; i < 8; ++i)
        m_entries[size_t(i)]->setCaptionColor(captionNormal());
    m_menus[size_t(m)]->setCaptionColor(captionSelected());

    chiudiFinestre();
    QDir::setCurrent(DataFolder::path());

    Database* db = state().DB_PRINCIPALE;
    const bool hasParameters = db && loadParameters(*db).exists;
    if (!hasParameters) {
        msg().error(QStringLiteral("Attenzione: è necessario impostare i parametri di procedura"));
        state().PARAMETRI_MANCANTI = true;
        openWindow(QStringLiteral("parametri"));
    }
    state().MENU_CORRENTE = m;
    const int generation = ++m_fillGeneration;
    for (ClickLabel* l : m_entries)
        l->clear();
    writePanelFrom(0, generation);
}

void MainWindow::writePanelFrom(int entry, int generation)
{
    if (generation != m_fillGeneration)
        return;
    const TopMenu& menu = topMenu(state().MENU_CORRENTE);
    for (int i = entry; i < kPanelEntries; ++i) {
        const PanelEntry& pe = menu.entries[size_t(i)];
        m_entries[size_t(i)]->setText(pe.caption);
        m_entries[size_t(i)]->setCursor(pe.caption.isEmpty() && pe.target.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
        if (pe.pauseMs > 0 && m_pauses) {
            layoutPanel();
            QTimer::singleShot(pe.pauseMs, this, [this, i, generation] { writePanelFrom(i + 1, generation); });
            return;
        }
    }
    layoutPanel();
}

void MainWindow::clickPanel(int e)
{
    if (e < 0 || e >= kPanelEntries)
        return;
    for (ClickLabel* l : m_entries)
        l->setCaptionColor(captionNormal());
    m_entries[size_t(e)]->setCaptionColor(captionSelected());

    chiudiFinestre();
    if (state().SALTA_CLIC) {
        state().SALTA_CLIC = false;
        return;
    }
    if (state().MENU_CORRENTE < 0)
        return;
    const PanelEntry& pe = topMenu(state().MENU_CORRENTE).entries[size_t(e)];
    if (pe.target.isEmpty())
        return;
    if (!pe.tipoDocumento.isEmpty())
        state().TIPO_DOCUMENTO = pe.tipoDocumento;
    if (pe.target.startsWith(QLatin1Char('#')))
        runAction(pe.target);
    else
        openWindow(pe.target);
}

void MainWindow::setQuitHandler(std::function<void()> quit)
{
    g_quit = std::move(quit);
}

void MainWindow::setPrinterCountOverride(int n)
{
    g_printerOverride = n;
}

int MainWindow::printerCount()
{
    return g_printerOverride >= 0 ? g_printerOverride : qv::printerCount();
}

void MainWindow::runAction(const QString& action)
{
    if (action == kActionExit) {
        close();
    } else if (action == kActionPrinters) {
        if (printerCount() == 0) {
            msg().error(QStringLiteral("Nessuna stampante installata!"));
            return;
        }
        // The choice stays for the prints that follow.
        choosePrinter(this);
    } else if (action == kActionHelp) {
        openWindow(QStringLiteral("browser"));
    } else if (action == kActionWeb) {
        shell::openUrl(QUrl(kMakerWebSite));
    } else if (action == kActionLiveUpdate) {
        const LiveUpdateResult r = liveUpdate(kProductCode, kProductName, QCoreApplication::applicationDirPath());
        msg().show(r.message, r.ok ? MsgIcon::Information : MsgIcon::Warning);
    }
}

bool MainWindow::chiudiFinestre()
{
    bool all = true;
    const QList<QMdiSubWindow*> subs = m_mdi->subWindowList(QMdiArea::CreationOrder);
    for (int i = int(subs.size()) - 1; i >= 0; --i) {
        QMdiSubWindow* sub = subs.at(i);
        if (!sub->close())
            all = false;
    }
    return all;
}

WorkWindow* MainWindow::openWindow(const QString& name, bool maximized)
{
    // With QUARVELLO_DEBUG_TIMING set, the time from the command to the activated window, and to
    // the end of the first round of events after it (its first paint), goes to the log.
    static const bool logTimes = qEnvironmentVariableIsSet("QUARVELLO_DEBUG_TIMING");
    QElapsedTimer clock;
    clock.start();
    WorkWindow* w = createWindow(name);
    if (!w)
        return nullptr;
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (maximized) {
        sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        sub->showMaximized();
    } else {
        sub->show();
    }
    m_mdi->setActiveSubWindow(sub);
    if (logTimes) {
        const qint64 ready = clock.elapsed();
        QTimer::singleShot(0, this, [name, ready, clock] {
            qInfo("window %s: active after %lld ms, painted after %lld ms", qPrintable(name), ready, clock.elapsed());
        });
    }
    return w;
}

WorkWindow* MainWindow::activeWorkWindow() const
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub) {
        const auto subs = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
        sub = subs.isEmpty() ? nullptr : subs.last();
    }
    return sub ? qobject_cast<WorkWindow*>(sub->widget()) : nullptr;
}

QList<WorkWindow*> MainWindow::workWindows() const
{
    QList<WorkWindow*> out;
    for (QMdiSubWindow* sub : m_mdi->subWindowList(QMdiArea::CreationOrder))
        if (auto* w = qobject_cast<WorkWindow*>(sub->widget()))
            out << w;
    return out;
}

void MainWindow::onSubWindowActivated(QMdiSubWindow* sub)
{
    // Activation belongs to the window the MDI area makes active; a message box or dialog that
    // closes hands the activation back to the same window and runs nothing again.
    if (!sub)
        return;
    QWidget* w = sub->widget();
    if (!w || w == m_lastActivated)
        return;
    m_lastActivated = w;
    if (auto* ww = qobject_cast<WorkWindow*>(w))
        ww->activate();
}

void MainWindow::showSignIn()
{
    auto* w = new PrimoFrm();
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    sub->showMaximized();
    m_mdi->setActiveSubWindow(sub);
}

void MainWindow::closeEvent(QCloseEvent* e)
{
    if (state().COPIA_IN_USCITA) {
        // The copy runs before the program ends, and the user learns how it went.
        copiaInUscita(QCoreApplication::applicationDirPath(), DataFolder::path());
        e->accept();
        quitProgram();
        return;
    }
    if (msg().show(QStringLiteral("Vuoi uscire da Quarvello?"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes) {
        e->ignore();
        return;
    }
    e->accept();
    quitProgram();
}

} // namespace qv
