/*
 * Runs the purchase-orders window on WorkWindow, with its own browse and edit state instead of a
 * record engine. It keeps the orders found by the TROVA search in m_orders and shows the one at
 * m_current. m_editing and m_new tell browsing from editing, and statoPulsanti turns them into
 * enabled buttons and boxes. Save, cancel and delete go through OrderStore, then rileggi searches
 * again and reselects an order by rowid. Goods lines are added by clicking the supplier's to-order
 * list, the warehouse list or the article grid. Print, preview and PDF draw the fields as shown,
 * through pagine, onto a RecordingSurface.
 */
#include "purchasing/ui/ordini.h"

#include "ui_ordini.h"

#include "frame/editing/editmessages.h"
#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "printing/printfonts.h"
#include "printing/printrun.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QPrinter>
#include <QTimer>

namespace qv {

namespace {

const char* const kTrArticoliHint = "  Digitare parte del codice o della descrizione per trovare l'Articolo";
// The grid shows the first articles of its search; typing narrows it.
constexpr int kGridRows = 1000;

// Each caller returns early when this is null.
Database* archivio()
{
    return state().DB_PRINCIPALE;
}

// The order font: carat_ordini.cfg when there is one, else the program's print font.
PrintFont orderFont()
{
    // One loader serves every call for the program's life; a notice it reports is shown on each
    // load.
    static PrintFontLoader loader;
    const QString file = printFontPath(QString::fromLatin1(kOrderFontFile));
    if (QFile::exists(file)) {
        const PrintFontLoader::Result r = loader.load(file);
        if (!r.notice.isEmpty())
            msg().warning(r.notice);
        // A file that exists but gives no font falls back to the program's print font.
        if (r.fromFile)
            return r.font;
    }
    return programPrintFont();
}

QSizeF paperSize()
{
    // A4 is used when the printer is replaced or the system printer reports an empty page;
    // otherwise the printer's full page, in millimetres.
    if (printerReplaced())
        return a4SizeMm();
    const QSizeF size = systemPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
    return size.isEmpty() ? a4SizeMm() : size;
}

} // namespace

Ordini::Ordini(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Ordini>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("ordini"));
    setWindowTitle(QStringLiteral("Ordini"));
    sfondoFinestra(this);
    // Fixed-width text keeps the padded columns of the lines aligned, also where Courier New is
    // not installed.
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    for (QListWidget* l : {ui->LISTAFORNITORI, ui->Listamag, ui->Listaordinare}) {
        l->setFont(mono);
        // One line each in a fixed-width font: the list need not lay out 35 000 texts to size them.
        l->setUniformItemSizes(true);
    }
    mono.setPointSizeF(8.25);
    ui->ORDINE->setFont(mono);
    // The window's style sheet gives every text box the window font; the order box's own rule
    // keeps it fixed-width, so the padded columns of the added lines line up.
    ui->ORDINE->setStyleSheet(QStringLiteral(
        "QPlainTextEdit#ORDINE { font-family: 'Courier New', 'Liberation Mono', 'DejaVu Sans Mono', monospace;"
        " font-size: 8pt; }"));
    QPalette red = ui->TR_ARTICOLI->palette();
    red.setColor(QPalette::Text, Qt::red);
    ui->TR_ARTICOLI->setPalette(red);
    ui->TR_ARTICOLI->setPlaceholderText(QString::fromUtf8(kTrArticoliHint));
    // Saving the font stays off until the font dialog has been opened.
    ui->SSCommand3->setEnabled(false);
    // "Email" opens the e-mail window, where the order is picked from its list of orders
    ui->allemail->setEnabled(hasWindow(QStringLiteral("Emailing")));
    // The e-mail window is opened from a zero timer, after this click's handler has returned.
    connect(ui->allemail, &QAbstractButton::clicked, this, [] {
        if (MainWindow* mw = MainWindow::instance())
            QTimer::singleShot(0, mw, [mw] { mw->openWindow(QStringLiteral("Emailing")); });
    });
    ui->DATARIO->setDate(QDate::currentDate());

    connect(ui->prim, &QAbstractButton::clicked, this, [this] { mostra(0); });
    // At either end of the list the step beeps instead of moving.
    connect(ui->indietro, &QAbstractButton::clicked, this, [this] {
        if (m_current > 0)
            mostra(m_current - 1);
        else
            QApplication::beep();
    });
    connect(ui->avanti, &QAbstractButton::clicked, this, [this] {
        if (m_current + 1 < int(m_orders.orders.size()))
            mostra(m_current + 1);
        else
            QApplication::beep();
    });
    connect(ui->ult, &QAbstractButton::clicked, this, [this] { mostra(int(m_orders.orders.size()) - 1); });
    connect(ui->nw, &QAbstractButton::clicked, this, &Ordini::nuovo);
    connect(ui->agg, &QAbstractButton::clicked, this, &Ordini::modifica);
    connect(ui->sav, &QAbstractButton::clicked, this, &Ordini::salva);
    connect(ui->anl, &QAbstractButton::clicked, this, &Ordini::annulla);
    connect(ui->cancell, &QAbstractButton::clicked, this, &Ordini::elimina);
    connect(ui->stp, &QAbstractButton::clicked, this, &Ordini::stampa);
    connect(ui->SSCommand1, &QAbstractButton::clicked, this, &Ordini::anteprima);
    connect(ui->salvapdf, &QAbstractButton::clicked, this, &Ordini::salvaPdf);
    // The dialog starts from the current order font; a chosen font waits in the "scelto" property
    // of the save button. A cancelled dialog sets no property, so a later save click does nothing.
    connect(ui->SSCommand2, &QAbstractButton::clicked, this, [this] {
        ui->SSCommand3->setEnabled(true);
        bool ok = false;
        const PrintFont f = orderFont();
        QFont initial(f.name);
        initial.setPointSizeF(f.points);
        const QFont chosen = QFontDialog::getFont(&ok, initial, this);
        if (ok)
            ui->SSCommand3->setProperty("scelto", chosen);
    });
    connect(ui->SSCommand3, &QAbstractButton::clicked, this, [this] {
        const QVariant v = ui->SSCommand3->property("scelto");
        if (!v.isValid())
            return;
        const QFont f = v.value<QFont>();
        // The size is rounded to whole points: e.g. 10.5 is stored as 11.
        PrintFont pf{f.family(), double(qRound(f.pointSizeF()))};
        pf.italic = f.italic();
        pf.bold = f.bold();
        const QString error = writePrintFont(DataFolder::file(QString::fromLatin1(kOrderFontFile)), pf);
        if (!error.isEmpty())
            msg().error(error);
    });
    ui->TROVA->setMaxLength(kOrderSearchLength);
    // textEdited fires only on typing, not when the code sets the text.
    connect(ui->TROVA, &QLineEdit::textEdited, this, &Ordini::cerca);
    connect(ui->TR_ARTICOLI, &QLineEdit::textEdited, this, &Ordini::aggiornaGriglia);
    connect(ui->LISTAFORNITORI, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { scegliFornitore(ui->LISTAFORNITORI->row(it)); });
    // A list line is added to the order as it stands.
    connect(ui->Listamag, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { aggiungiRiga(it->text()); });
    connect(ui->Listaordinare, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { aggiungiRiga(it->text()); });
    // A grid row becomes a goods line from its first two columns; a missing cell counts as empty.
    connect(ui->Grid_articoli_prev, &QTableWidget::cellClicked, this, [this](int row, int) {
        const auto* code = ui->Grid_articoli_prev->item(row, 0);
        const auto* ext = ui->Grid_articoli_prev->item(row, 1);
        aggiungiRiga(gridLine(code ? code->text() : QString(), ext ? ext->text() : QString()));
    });

    for (QWidget* w : std::initializer_list<QWidget*>{ui->CODICE, ui->DATARIO, ui->FORNITORE, ui->INDIRIZZO,
                                                      ui->tipo_pag, ui->Banca})
        w->setEnabled(false);
    ui->ORDINE->setReadOnly(true);
    // The orders are loaded with the empty search and the grid with the empty filter.
    rileggi();
    aggiornaGriglia(QString());
}

Ordini::~Ordini() = default;

void Ordini::onActivated()
{
    Database* db = archivio();
    if (!db)
        return;
    // Buttons are set again only while browsing; the lists are reloaded on each activation.
    if (!m_editing)
        statoPulsanti();
    ui->LISTAFORNITORI->clear();
    ui->LISTAFORNITORI->addItems(supplierLines(*db));
    ui->Listamag->clear();
    ui->Listamag->addItems(warehouseLines(*db));
}

bool Ordini::queryClose()
{
    if (!m_editing)
        return true;
    // Closing during an edit asks first; yes cancels the edit, discarding what was typed.
    if (!msg().askYesNo(QString::fromLatin1(kMsgChiusuraConOperazione)))
        return false;
    annulla();
    return true;
}

void Ordini::statoPulsanti()
{
    // Navigation, edit, delete and print need browsing and at least one order; the search is
    // locked while editing, since rileggi would replace the list under the edited order.
    const bool any = !m_orders.orders.empty();
    for (QPushButton* b : {ui->prim, ui->indietro, ui->avanti, ui->ult, ui->agg, ui->cancell, ui->stp, ui->SSCommand1,
                           ui->salvapdf})
        b->setEnabled(!m_editing && any);
    ui->nw->setEnabled(!m_editing);
    ui->sav->setEnabled(m_editing);
    ui->anl->setEnabled(m_editing);
    ui->TROVA->setEnabled(!m_editing);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->CODICE, ui->DATARIO, ui->FORNITORE, ui->INDIRIZZO,
                                                      ui->tipo_pag, ui->Banca})
        w->setEnabled(m_editing);
    ui->ORDINE->setReadOnly(!m_editing);
}

void Ordini::rileggi(qint64 keep)
{
    Database* db = archivio();
    if (!db)
        return;
    OrderStore store(*db);
    m_orders = store.search(ui->TROVA->text());
    // After an error the window still shows whatever the search returned.
    if (!m_orders.ok)
        msg().error(m_orders.error);
    // keep 0 selects the first order; e.g. keep 42 found at index 3 selects row 3, and a keep not
    // found also falls back to the first. An empty list gives -1, a blank window.
    int row = m_orders.orders.empty() ? -1 : 0;
    for (size_t i = 0; keep && i < m_orders.orders.size(); ++i)
        if (m_orders.orders[i].rowid == keep)
            row = int(i);
    mostra(row);
    statoPulsanti();
}

void Ordini::mostra(int row)
{
    // m_current takes the row even when out of range, e.g. -1, and such a row shows a blank order
    // dated today.
    m_current = row;
    const Order o = row >= 0 && row < int(m_orders.orders.size()) ? m_orders.orders[size_t(row)] : Order{};
    ui->CODICE->setText(o.code);
    ui->DATARIO->setDate(o.date.isValid() ? o.date : QDate::currentDate());
    ui->FORNITORE->setText(o.supplier);
    ui->INDIRIZZO->setText(o.address);
    ui->tipo_pag->setText(o.payment);
    ui->Banca->setText(o.bank);
    ui->ORDINE->setPlainText(o.goods);
}

Order Ordini::daCampi() const
{
    Order o;
    // Only an existing order being edited keeps its rowid; a new one keeps the Order default.
    if (!m_new && m_current >= 0 && m_current < int(m_orders.orders.size()))
        o.rowid = m_orders.orders[size_t(m_current)].rowid;
    o.code = ui->CODICE->text();
    o.date = ui->DATARIO->date();
    o.supplier = ui->FORNITORE->text();
    o.address = ui->INDIRIZZO->text();
    o.payment = ui->tipo_pag->text();
    o.bank = ui->Banca->text();
    // The goods keep their lines ended by CR LF, as the print and the e-mail read them.
    QString goods = ui->ORDINE->toPlainText();
    // Line ends are first made plain, so existing CR LF pairs are not doubled: e.g. "a\r\nb\nc"
    // becomes "a\nb\nc", then "a\r\nb\r\nc".
    goods.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    o.goods = goods;
    return o;
}

void Ordini::nuovo()
{
    m_editing = true;
    m_new = true;
    // This leaves m_current at -1, so a later Annulla reselects the first order.
    mostra(-1);
    ui->DATARIO->setDate(QDate::currentDate());
    statoPulsanti();
    ui->CODICE->setFocus();
}

void Ordini::modifica()
{
    if (m_current < 0)
        return;
    m_editing = true;
    m_new = false;
    // Editing starts from the order as stored, not from what browsing clicks showed.
    mostra(m_current);
    statoPulsanti();
    ui->CODICE->setFocus();
}

bool Ordini::salva()
{
    Order o = daCampi();
    // Completeness is checked before the archive, so an incomplete order never reaches the store.
    if (!orderIsComplete(o)) {
        msg().warning(QString::fromLatin1(kOrderFieldsRequired));
        ui->CODICE->setFocus();
        return false;
    }
    Database* db = archivio();
    // Without an archive the save fails with no message.
    if (!db)
        return false;
    OrderStore store(*db);
    const bool ok = m_new ? store.insert(o) : store.update(o);
    if (!ok) {
        // What was typed stays in the window.
        msg().error(store.error());
        return false;
    }
    m_editing = false;
    m_new = false;
    // rileggi reselects the order with o.rowid, or the first order when none matches.
    rileggi(o.rowid);
    return true;
}

void Ordini::annulla()
{
    m_editing = false;
    m_new = false;
    // The current order is reselected; after Nuovo m_current is -1, so the first order is shown.
    rileggi(m_current >= 0 && m_current < int(m_orders.orders.size()) ? m_orders.orders[size_t(m_current)].rowid : 0);
}

void Ordini::elimina()
{
    if (m_current < 0 || m_editing)
        return;
    const RecordWords words = recordWords(QStringLiteral("ORDINI"));
    // The question names the order by its trimmed code.
    if (!msg().askDestructive(deleteQuestionText(words.noun, m_orders.orders[size_t(m_current)].code.trimmed())))
        return;
    Database* db = archivio();
    if (!db)
        return;
    OrderStore store(*db);
    if (!store.remove(m_orders.orders[size_t(m_current)].rowid)) {
        msg().error(store.error());
        return;
    }
    rileggi();
}

void Ordini::cerca(const QString&)
{
    if (!m_editing)
        rileggi();
}

void Ordini::scegliFornitore(int row)
{
    Database* db = archivio();
    if (!db || row < 0 || row >= ui->LISTAFORNITORI->count())
        return;
    const SupplierPick pick = pickSupplier(ui->LISTAFORNITORI->item(row)->text());
    ui->FORNITORE->setText(pick.supplier);
    ui->INDIRIZZO->setText(pick.address);
    // The to-order list is cleared before loading, so an error leaves it empty.
    const ToOrderList list = toOrderList(*db, pick.code);
    ui->Listaordinare->clear();
    if (!list.ok) {
        msg().error(list.error);
        return;
    }
    ui->Listaordinare->addItems(list.lines());
}

void Ordini::aggiungiRiga(const QString& line)
{
    QString goods = ui->ORDINE->toPlainText();
    goods = appendGoodsLine(goods, line);
    // appendGoodsLine's CR LF ends become plain newlines for the text box; daCampi puts CR LF back
    // when the order is read.
    goods.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->ORDINE->setPlainText(goods);
    ui->ORDINE->moveCursor(QTextCursor::End);
}

void Ordini::aggiornaGriglia(const QString& text)
{
    Database* db = archivio();
    if (!db)
        return;
    // At most kGridRows articles are shown; a failed query leaves an empty grid with no message.
    const SqlRows r = articleGrid(*db, text, kGridRows);
    QTableWidget* g = ui->Grid_articoli_prev;
    // clear() drops the items and headers but keeps the counts, so the counts are set again below.
    g->clear();
    if (!r.ok) {
        g->setRowCount(0);
        return;
    }
    g->setColumnCount(int(r.columns.size()));
    g->setHorizontalHeaderLabels(r.columns);
    g->setRowCount(int(r.rows.size()));
    for (int i = 0; i < int(r.rows.size()); ++i)
        for (int c = 0; c < int(r.columns.size()); ++c)
            g->setItem(i, c, new QTableWidgetItem(r.rows[size_t(i)].at(c).toString()));
}

QList<RecordedPage> Ordini::pagine(QSizeF pageSize, double ruleLength)
{
    OrderPage page;
    if (Database* db = archivio())
        page.heading = orderHeading(*db);
    // The page shows the fields as they stand in the window, not the stored order.
    page.order = daCampi();
    page.dateText = ui->DATARIO->date().toString(QStringLiteral("dd/MM/yyyy"));
    page.font = orderFont();
    // Each caller gives the rule length: 193 for print and PDF, 203 for the preview.
    page.ruleLength = ruleLength;
    RecordingSurface surface(pageSize);
    drawOrderPage(surface, page);
    return surface.pages();
}

void Ordini::stampa()
{
    // With no printer installed nothing is drawn.
    if (MainWindow::printerCount() == 0) {
        msg().error(QStringLiteral("Nessuna stampante installata!"));
        return;
    }
    const QList<RecordedPage> pages = pagine(paperSize(), 193.0);
    if (printCopy(pages, this) == PrintOutcome::Failed)
        msg().error(QStringLiteral("La stampante non ha accettato la stampa."));
}

void Ordini::anteprima()
{
    // The pages are drawn on A4 first; if the "video" window is no preview, they are dropped.
    const QList<RecordedPage> pages = pagine(a4SizeMm(), 203.0);
    MainWindow* mw = MainWindow::instance();
    if (!mw)
        return;
    if (auto* preview = qobject_cast<AnteprimaStampa*>(mw->openWindow(QStringLiteral("video"))))
        preview->mostra(pages);
}

void Ordini::salvaPdf()
{
    // The suggested name holds the order code: e.g. code "12" gives "Ordine 12.pdf"; an empty
    // answer means the dialog was cancelled.
    const QString file = askPdfFile(this, QStringLiteral("Ordine %1.pdf").arg(ui->CODICE->text()));
    if (file.isEmpty())
        return;
    const QString error = savePdf(pagine(a4SizeMm(), 193.0), file);
    if (!error.isEmpty()) {
        msg().error(error);
        return;
    }
    msg().info(QStringLiteral("Ordine salvato in ") + QDir::toNativeSeparators(file));
}

} // namespace qv
