#include "frame/ui/infowindows.h"

#include "frame/navigation/menus.h"
#include "frame/navigation/webaddress.h"
#include "frame/programstate.h"
#include "frame/ui/clicklabel.h"
#include "frame/ui/mainwindow.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "platform/shell.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace qv {

QString helpIndexPath()
{
    return DataFolder::resourceDir() + QStringLiteral("/resources/help/index.html");
}

namespace {
QLabel* title(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("titolo"));
    return l;
}
} // namespace

BrowserWindow::BrowserWindow(QWidget* parent)
    : WorkWindow(parent)
{
    setObjectName(QStringLiteral("browser"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    m_address = new QLineEdit(this);
    m_address->setObjectName(QStringLiteral("indirizzo"));
    auto* go = new QPushButton(QStringLiteral("Vai"), this);
    go->setObjectName(QStringLiteral("vai"));
    bar->addWidget(new QLabel(QStringLiteral("Indirizzo"), this));
    bar->addWidget(m_address, 1);
    bar->addWidget(go);
    layout->addLayout(bar);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("pagina"));
    m_view->setOpenLinks(false);
    layout->addWidget(m_view, 1);
    connect(go, &QPushButton::clicked, this, [this] { openAddress(m_address->text()); });
    connect(m_address, &QLineEdit::returnPressed, this, [this] { openAddress(m_address->text()); });
    connect(m_view, &QTextBrowser::anchorClicked, this, [this](const QUrl& u) { openAddress(u.toString()); });

    if (MainWindow* m = MainWindow::instance()) {
        m->showBrowserLabels(true);
        connect(this, &WorkWindow::closed, m, [m] { m->showBrowserLabels(false); });
        auto hook = [m, this](const char* name, auto fn) {
            if (auto* l = m->findChild<ClickLabel*>(QString::fromLatin1(name)))
                connect(l, &ClickLabel::clicked, this, fn);
        };
        hook("webdietro", [this] { m_view->backward(); });
        hook("webavanti", [this] { m_view->forward(); });
        hook("webstop", [] {});
        hook("webagg", [this] { m_view->reload(); });
    }
    openAddress(QUrl::fromLocalFile(helpIndexPath()).toString());
}

BrowserWindow::~BrowserWindow()
{
    if (MainWindow* m = MainWindow::instance())
        m->showBrowserLabels(false);
}

void BrowserWindow::openAddress(const QString& address)
{
    const QUrl url = QUrl::fromUserInput(address.trimmed());
    if (!url.isValid())
        return;
    m_address->setText(url.toString());
    if (url.isLocalFile()) {
        m_view->setSource(url);
        return;
    }
    // Web pages open in the desktop's browser; the address is remembered.
    if (Database* db = state().DB_PRINCIPALE)
        rememberWebAddress(*db, url.toString());
    if (!shell::openUrl(url))
        msg().error(QStringLiteral("Impossibile aprire l'indirizzo %1.").arg(url.toString()));
}

AboutWindow::AboutWindow(QWidget* parent)
    : WorkWindow(parent)
{
    setObjectName(QStringLiteral("about"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    auto* t = title(QStringLiteral("Quarvello"), this);
    t->setAlignment(Qt::AlignCenter);
    layout->addWidget(t);
    auto* text = new QLabel(QStringLiteral(
        "Versione %1\n\nGestione del laboratorio di riparazione: clienti, fornitori, collaboratori,\n"
        "magazzino, ricezione apparecchi, preventivi e lavorazioni, fatture, ricevute fiscali,\n"
        "documenti di trasporto, scadenze e prima nota.\n\nArchivio dati: %2")
        .arg(QStringLiteral(QUARVELLO_VERSION), DataFolder::databaseFile()), this);
    text->setObjectName(QStringLiteral("testo"));
    text->setAlignment(Qt::AlignCenter);
    layout->addWidget(text);
    layout->addStretch();
}

ServizioWindow::ServizioWindow(QWidget* parent)
    : WorkWindow(parent)
{
    setObjectName(QStringLiteral("servizio"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(title(QStringLiteral("Contatto con Tervane"), this));
    auto* form = new QFormLayout();
    m_nome = new QLineEdit(this);
    m_nome->setObjectName(QStringLiteral("nome"));
    m_oggetto = new QLineEdit(QStringLiteral("Richiesta di assistenza Quarvello"), this);
    m_oggetto->setObjectName(QStringLiteral("oggetto"));
    m_testo = new QPlainTextEdit(this);
    m_testo->setObjectName(QStringLiteral("messaggio"));
    form->addRow(QStringLiteral("Nome e azienda"), m_nome);
    form->addRow(QStringLiteral("Oggetto"), m_oggetto);
    form->addRow(QStringLiteral("Messaggio"), m_testo);
    outer->addLayout(form, 1);
    auto* send = new QPushButton(QStringLiteral("Invia"), this);
    send->setObjectName(QStringLiteral("invia"));
    auto* row = new QHBoxLayout();
    row->addStretch();
    row->addWidget(send);
    outer->addLayout(row);
    connect(send, &QPushButton::clicked, this, [this] {
        if (!shell::openUrl(requestUrl()))
            msg().error(QStringLiteral("Impossibile avviare il programma di posta elettronica."));
    });
}

QUrl ServizioWindow::requestUrl() const
{
    QString body = m_testo->toPlainText();
    if (!m_nome->text().trimmed().isEmpty())
        body = m_nome->text().trimmed() + QStringLiteral("\n\n") + body;
    return shell::mailtoUrl(kMakerMail, m_oggetto->text(), body);
}

} // namespace qv
