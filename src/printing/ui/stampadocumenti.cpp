/*
 * Prints, previews and duplicates one sales document. chiedi() takes a request, riempiElenco()
 * fills the list with the layouts of the document kind's family, and the preview, print and PDF
 * commands all build pages through pagine() from the layout chosen in that list. For a first
 * print, emetti() runs the issue on IssueService in steps: check, then prepare (run again once a
 * question is answered), then the output, then commit. The archive therefore stores the issue only
 * after a copy came out or a PDF was written aside. m_emesso and m_numeroEmesso remember an issue
 * made in this window and turn later output into copies; m_richiesta and m_moduloScelto decide in
 * aggiornaComandi() which buttons can be used.
 */
#include "printing/ui/stampadocumenti.h"

#include "ui_stampadocumenti.h"

#include "documents/printrequest.h"
#include "frame/ui/mainwindow.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/drawing/pdffile.h"
#include "platform/messages.h"
#include "platform/ui/printersurface.h"
#include "printing/printfonts.h"
#include "printing/printrun.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/paymentpanel.h"
#include "printing/ui/printdestination.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontDialog>
#include <QListWidget>
#include <QPixmap>
#include <QSignalBlocker>

namespace qv {

namespace {

// Every method here that needs the archive returns early when this is null.
Database* archive()
{
    return state().DB_PRINCIPALE;
}

// Used by both emetti() and copiaEmessa(), which refuse before building anything when the main
// window counts no printer.
const char* const kNessunaStampante = "Nessuna stampante installata!";

// With QUARVELLO_DEBUG_TIMING set, what the user waits for (no dialog counted) goes to the log.
void logTime(const char* what, const QElapsedTimer& t)
{
    // Read once per run: setting the variable after the first timing call has no effect.
    static const bool on = qEnvironmentVariableIsSet("QUARVELLO_DEBUG_TIMING");
    // Nanoseconds are divided by a million to give milliseconds; 2500000 ns is logged as 2.5 ms.
    if (on)
        qInfo("stampa: %s %.1f ms", what, double(t.nsecsElapsed()) / 1e6);
}

} // namespace

// The payment panel is created only for Uso::Stampa, so every payment step below tests m_pannello
// before using it.
StampaDocumenti::StampaDocumenti(Uso uso, QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::StampaDocumenti>())
    , m_uso(uso)
{
    ui->setupUi(this);
    const bool duplicati = uso == Uso::Duplicati;
    // These are the names the window is registered under, one for each use.
    setObjectName(duplicati ? QStringLiteral("duplicazione") : QStringLiteral("reports"));
    setWindowTitle(duplicati ? QStringLiteral("Duplicato documenti") : QStringLiteral("Stampa documenti"));
    ui->titolo->setText(windowTitle());
    if (duplicati)
        ui->suggerimento->setText(QStringLiteral("Selezionare per la stampa"));
    QFont f = ui->titolo->font();
    // A label font of 10 points becomes 14 points.
    f.setPointSizeF(f.pointSizeF() * 1.4);
    f.setBold(true);
    ui->titolo->setFont(f);
    sfondoFinestra(this);

    if (!duplicati) {
        m_pannello = new PaymentPanel(ui->postoPagamento);
        ui->postoPagamentoLayout->addWidget(m_pannello);
        ui->postoPagamentoLayout->addStretch();
        connect(m_pannello, &PaymentPanel::sceltaCambiata, this, [this] { aggiornaComandi(); });
        setTabOrder(ui->SSCheck1, m_pannello);
        setTabOrder(m_pannello, ui->allastampa);
    }
    // The payment area stays hidden until nuovaRichiesta() sees a kind that takes payment; Salva
    // waits until caratteri() has opened the font dialog.
    ui->postoPagamento->setVisible(false);
    ui->Salva->setEnabled(false);
    // The outcome lines have their room from the start, so that nothing moves when they appear.
    ui->esito->setMinimumHeight(3 * ui->esito->fontMetrics().lineSpacing());
    ui->esito->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Picking a row calls chooseLayout through scegliModulo; riempiElenco blocks this signal while
    // it rebuilds the list, so a refill never counts as a pick.
    connect(ui->List1, &QListWidget::currentRowChanged, this, &StampaDocumenti::scegliModulo);
    // The logo flag is written straight into the program state; onActivated sets the box back from
    // that state.
    connect(ui->SSCheck1, &QCheckBox::toggled, this, [](bool on) { state().STAMPA_LOGO = on; });
    connect(ui->allastampa, &QPushButton::clicked, this, &StampaDocumenti::stampa);
    connect(ui->salvapdf, &QPushButton::clicked, this, &StampaDocumenti::salvaPdf);
    connect(ui->alvideo, &QPushButton::clicked, this, &StampaDocumenti::anteprima);
    connect(ui->caratteri, &QPushButton::clicked, this, &StampaDocumenti::caratteri);
    connect(ui->Salva, &QPushButton::clicked, this, &StampaDocumenti::salvaCaratteri);
    connect(ui->dietro, &QPushButton::clicked, this, &StampaDocumenti::annulla);
    connect(ui->ditro, &QPushButton::clicked, this, &StampaDocumenti::indietro);
    // With no request yet, preview, PDF and print all start disabled.
    aggiornaComandi();
}

StampaDocumenti::~StampaDocumenti() = default;

void StampaDocumenti::onActivated()
{
    {
        // Blocked so that setting the box from state does not write the same value back through
        // the toggled handler.
        const QSignalBlocker quiet(ui->SSCheck1);
        ui->SSCheck1->setChecked(state().STAMPA_LOGO);
    }
    if (Database* db = archive()) {
        const DocumentPrintCompany company = loadDocumentPrintCompany(*db);
        // With no logo the label is cleared; otherwise the image is scaled to the label's current
        // size, keeping its proportions. A 400x200 logo in a 100x100 label shows as 100x50.
        ui->LOGO->setPixmap(company.logo.isNull()
                                ? QPixmap()
                                : QPixmap::fromImage(company.logo.scaled(ui->LOGO->size(), Qt::KeepAspectRatio,
                                                                         Qt::SmoothTransformation)));
    }
    ui->caratteri->show();
    ui->Salva->show();
    // The list is read again from the archive on each activation, and the layout in use stays
    // selected.
    riempiElenco();
    aggiornaComandi();
}

// With no request, or a request without data, the kind falls back to Fattura, so the invoice
// family of layouts is listed.
DocumentKind StampaDocumenti::tipo() const
{
    if (m_richiesta && m_richiesta->dati)
        return m_richiesta->dati->snapshot.kind;
    return DocumentKind::Fattura;
}

void StampaDocumenti::chiedi(const RichiestaStampa& r)
{
    nuovaRichiesta(r);
    riempiElenco();
    aggiornaComandi();
}

// Everything about the previous document is cleared first, so a request without data leaves an
// empty window with no payment area and no outcome lines.
void StampaDocumenti::nuovaRichiesta(const RichiestaStampa& r)
{
    m_richiesta.reset();
    m_emesso = false;
    m_numeroEmesso = 0;
    ui->esito->clear();
    if (!r.dati) {
        ui->documento->clear();
        ui->postoPagamento->setVisible(false);
        return;
    }
    m_richiesta = r;
    const DocumentSnapshot& s = r.dati->snapshot;
    const DocumentKindInfo& k = kindInfo(tipo());
    const QString title = QString::fromUtf8(k.title);
    // A company name replaces the person's name. Surname and name are joined by one space and
    // trimmed, so an empty name leaves only the surname.
    QString who = (s.customer.surname + u' ' + s.customer.name).trimmed();
    if (!s.customer.companyName.isEmpty())
        who = s.customer.companyName;
    // A deferred invoice has no code of its own before it is issued: it bills the note shown.
    QString text = k.storedWhenIssued ? title + QStringLiteral(" del DdT ") + r.id : title + u' ' + r.id;
    // Each further piece is appended only when present: the date if it is valid, the customer if
    // not empty, and the total only for a priced kind.
    if (s.date.isValid())
        text += QStringLiteral(" del ") + s.date.toString(QStringLiteral("dd/MM/yyyy"));
    if (!who.isEmpty())
        text += QStringLiteral(" - ") + who;
    if (k.priced)
        text += QStringLiteral(" - Totale in Euro ") + formatA(s.total);
    ui->documento->setText(text);

    // The panel is reset only in the print use and for a kind that takes payment. It receives the
    // totals' total, while the label above shows the snapshot's total.
    const bool payment = m_pannello && m_uso == Uso::Stampa && k.takesPayment;
    ui->postoPagamento->setVisible(payment);
    if (payment)
        m_pannello->prepara(r.dati->totals.total, s.date, QDate::currentDate());
    // A new document needs its layout chosen again; chiedi() then runs riempiElenco, which sets
    // the choice back when the stored layout is still listed.
    m_moduloScelto = false;
}

void StampaDocumenti::riempiElenco()
{
    Database* db = archive();
    if (!db)
        return;
    // The family comes from the document kind, so invoices and quotes list different layouts.
    const LayoutKind family = kindInfo(tipo()).layout;
    const LayoutList list = listLayouts(*db, family);
    if (!list.ok) {
        msg().error(list.error);
        return;
    }
    // The layout in use stays chosen: the one shown before, or the one stored as chosen.
    QString keep = ui->List1->currentItem() && m_moduloScelto ? ui->List1->currentItem()->text()
                                                             : chosenLayoutName(*db, family);
    // Blocked so that clear() and setCurrentRow() do not reach scegliModulo and call chooseLayout
    // for a row the user did not pick.
    const QSignalBlocker quiet(ui->List1);
    ui->List1->clear();
    ui->List1->addItems(list.names);
    // Stays false when the name being kept is no longer listed, which leaves the print commands
    // off until a row is picked.
    m_moduloScelto = false;
    for (int i = 0; i < ui->List1->count(); ++i) {
        if (ui->List1->item(i)->text().trimmed().compare(keep.trimmed(), Qt::CaseInsensitive) == 0) {
            ui->List1->setCurrentRow(i);
            m_moduloScelto = true;
            if (family == LayoutKind::Quote)
                m_intestazione = ui->List1->item(i)->text().trimmed() == QStringLiteral("Predefinito");
            break;
        }
    }
}

void StampaDocumenti::scegliModulo(int line)
{
    Database* db = archive();
    QListWidgetItem* item = ui->List1->item(line);
    if (!db || !item)
        return;
    const LayoutKind family = kindInfo(tipo()).layout;
    // If chooseLayout fails, the row stays highlighted but m_moduloScelto and the heading keep
    // their earlier values.
    const LayoutChoice c = chooseLayout(*db, family, item->text());
    if (!c.ok) {
        msg().error(c.error);
        return;
    }
    m_moduloScelto = true;
    if (family == LayoutKind::Quote)
        m_intestazione = c.quoteHeading;
    aggiornaComandi();
}

void StampaDocumenti::aggiornaComandi()
{
    const bool doc = m_richiesta.has_value();
    // Preview and PDF need only a document and a chosen layout; the print button also follows the
    // issue rule below. For a numbered kind issued here in the print use, preview and PDF stay on
    // but the print button goes off.
    const bool ready = doc && m_moduloScelto;
    ui->alvideo->setEnabled(ready);
    ui->salvapdf->setEnabled(ready);
    // An issued document is not printed again from here: its copies are duplicates.
    ui->allastampa->setEnabled(ready && (m_uso == Uso::Duplicati || !m_emesso || !kindInfo(tipo()).counter));
}

std::optional<PrintLayout> StampaDocumenti::moduloScelto()
{
    Database* db = archive();
    QListWidgetItem* item = ui->List1->currentItem();
    if (!db || !item)
        return std::nullopt;
    // The layout is read from the archive each time, by the name of the current row, so a stored
    // edit takes effect at the next use. On a read error the error is shown and nullopt is
    // returned, which stops every caller.
    const LayoutRead r = readLayout(*db, kindInfo(tipo()).layout, item->text());
    if (!r.ok()) {
        msg().error(r.error);
        return std::nullopt;
    }
    return r.layout;
}

PageOptions StampaDocumenti::opzioni(qint64 number, PageUse use) const
{
    PageOptions o;
    o.use = use;
    o.number = number;
    o.logo = ui->SSCheck1->isChecked();
    // Only an issue page carries the payment; duplicate pages are composed without it.
    if (use == PageUse::Issue && m_pannello && kindInfo(tipo()).takesPayment)
        o.payment = m_pannello->pagamento();
    // The font file is read again for each composition, so a font saved with Salva applies to the
    // next preview or print.
    o.font = programPrintFont();
    o.quoteHeading = m_intestazione;
    if (m_richiesta && m_richiesta->dati)
        o.deliveryDate = m_richiesta->dati->deliveryDate;
    return o;
}

std::optional<QList<RecordedPage>> StampaDocumenti::pagine(qint64 number, PageUse use)
{
    Database* db = archive();
    if (!db || !m_richiesta || !m_richiesta->dati)
        return std::nullopt;
    const std::optional<PrintLayout> layout = moduloScelto();
    if (!layout)
        return std::nullopt;
    DocumentSnapshot snapshot = m_richiesta->dati->snapshot;
    if (m_uso == Uso::Duplicati) {
        // A duplicate reproduces the document as it was issued, from its stored head.
        const std::optional<SalesDocument> stored = SalesStore(*db).load(SalesFamily::Invoices, m_richiesta->id);
        if (!stored) {
            msg().error(QString::fromUtf8(kMsgDocumentoNonTrovato));
            return std::nullopt;
        }
        snapshot = issuedSnapshot(snapshot, *stored);
        // The caller's number is replaced, so a duplicate always shows the number stored in the
        // archive.
        number = stored->number;
    }
    // The pages are recorded, not printed: the same list serves the preview, the printer and the
    // PDF.
    RecordingSurface rec;
    composeDocument(rec, snapshot, *layout, loadDocumentPrintCompany(*db), opzioni(number, use));
    return rec.pages();
}

void StampaDocumenti::anteprima()
{
    Database* db = archive();
    if (!db || !m_richiesta)
        return;
    qint64 number = 0;
    PageUse use = PageUse::Issue;
    // In the print window before any issue, the preview shows the number that previewNumber gives
    // for the next issue. After an issue here it shows m_numeroEmesso.
    if (m_uso == Uso::Duplicati || m_emesso) {
        // Only a numbered document with a head of its own has a stored number to show.
        const DocumentKindInfo& k = kindInfo(tipo());
        // For an unnumbered kind, or one stored only when issued, no summary is read, and the
        // duplicate window previews number 0.
        const std::optional<SalesSummary> s = !k.counter || k.storedWhenIssued
                                                  ? std::nullopt
                                                  : SalesStore(*db).summary(familyOf(k.kind), m_richiesta->id);
        number = m_emesso ? m_numeroEmesso : (s ? s->number : 0);
        // A kind without a duplicate form is previewed as an issue page even when it is reprinted.
        use = k.hasDuplicate ? PageUse::Duplicate : PageUse::Issue;
    } else {
        const PreviewNumber p = previewNumber(*db, tipo());
        if (!p.ok()) {
            msg().error(p.error);
            return;
        }
        number = p.number;
    }
    const auto pages = pagine(number, use);
    if (!pages)
        return;
    MainWindow* mw = MainWindow::instance();
    if (!mw)
        return;
    const QString name = m_uso == Uso::Duplicati ? QStringLiteral("ante_duplicati") : QStringLiteral("video");
    // If the window returned is not an AnteprimaStampa, the pages are dropped without any message.
    if (auto* preview = qobject_cast<AnteprimaStampa*>(mw->openWindow(name)))
        preview->mostra(*pages);
}

void StampaDocumenti::stampa()
{
    emetti(Destinazione::Stampante);
}

void StampaDocumenti::salvaPdf()
{
    emetti(Destinazione::Pdf);
}

std::unique_ptr<StagedPdf> StampaDocumenti::preparaPdf(const QList<RecordedPage>& pages, qint64 numero,
                                                       bool duplicato)
{
    // m_richiesta and its data must be present; both callers are reached only through emetti(),
    // which returns early without them. An empty file name means the user cancelled.
    const QString file = askPdfFile(this, pdfFileName(tipo(), numero, m_richiesta->id, m_richiesta->dati->snapshot.date,
                                                       duplicato));
    if (file.isEmpty())
        return nullptr;
    QElapsedTimer timer;
    timer.start();
    QString error;
    // The file is written whole under another name and takes its final name only when place() runs
    // in collocaPdf.
    auto pdf = stagePdf(pages, file, &error);
    logTime("PDF written", timer);
    if (!pdf)
        msg().error(error);
    return pdf;
}

bool StampaDocumenti::stampaCopie(const QList<RecordedPage>& pages, int copie)
{
    int printed = 0;
    PrintOutcome last = PrintOutcome::Printed;
    // Stops at the first copy that does not print. With 3 copies asked and the second failing,
    // printed is 1, a warning says 1 of 3, and true is returned, so the issue is still committed.
    for (int i = 0; i < copie; ++i) {
        last = printCopy(pages, this);
        if (last != PrintOutcome::Printed)
            break;
        ++printed;
    }
    // Returns false only when no copy came out; an interrupted job and a refused job get different
    // messages.
    if (printed == 0) {
        msg().error(last == PrintOutcome::Stopped
                        ? QStringLiteral("Stampa interrotta: il documento non è stato emesso.")
                        : QStringLiteral("La stampante non ha accettato la stampa: il documento non è stato emesso."));
        return false;
    }
    if (printed < copie)
        msg().warning(QStringLiteral("Sono state stampate %1 copie su %2.").arg(printed).arg(copie));
    return true;
}

bool StampaDocumenti::collocaPdf(StagedPdf& pdf, const QString& seNonRiesce)
{
    // An empty error means the file now has its final name; seNonRiesce is added after the error
    // to tell the user what follows.
    const QString error = pdf.place();
    if (!error.isEmpty()) {
        msg().error(seNonRiesce.isEmpty() ? error : error + QStringLiteral("\n\n") + seNonRiesce);
        return false;
    }
    ui->esito->setText(QStringLiteral("PDF salvato in ") + QDir::toNativeSeparators(pdf.fileName()));
    return true;
}

void StampaDocumenti::emetti(Destinazione dove)
{
    Database* db = archive();
    if (!db || !m_richiesta || !m_richiesta->dati)
        return;
    const DocumentKindInfo& k = kindInfo(tipo());
    // A document without a number (a quote) is never issued: every print of it is the same.
    const bool numbered = k.counter.has_value();
    // The duplicate window never issues: everything it prints or saves is a copy of the stored
    // document.
    if (m_uso == Uso::Duplicati) {
        copiaEmessa(dove);
        return;
    }
    if (m_emesso && numbered) {
        // Issued here already: its PDF is a copy with the stored number; paper comes from the
        // duplicates.
        if (dove == Destinazione::Pdf)
            copiaEmessa(dove);
        else
            msg().error(QString::fromUtf8(kMsgGiaEmesso));
        return;
    }
    // Checked before any step in the archive, so a missing printer asks no question and prepares
    // nothing.
    if (dove == Destinazione::Stampante && MainWindow::printerCount() == 0) {
        msg().error(QString::fromUtf8(kNessunaStampante));
        return;
    }
    // The layout first: a layout that cannot be read is told before any question.
    if (!moduloScelto())
        return;
    const DocumentoInStampa& dati = *m_richiesta->dati;
    PrintRequest req;
    req.kind = k.kind;
    req.code = m_richiesta->id;
    // A numbered document carries its own date; an unnumbered one is dated with the delivery date
    // of the request data.
    req.date = numbered ? dati.snapshot.date : dati.deliveryDate;
    if (k.takesPayment && m_pannello)
        req.payment = m_pannello->pagamento();
    // For a kind stored only when issued, the document and its totals are passed along with the
    // request.
    if (k.storedWhenIssued) {
        req.deferred = dati.document;
        req.deferredTotals = dati.totals;
    }
    IssueService issuing(*db);
    // check() only tests the request; nothing is taken in the archive before commit().
    IssueStep step = issuing.check(req);
    if (step.status == IssueStatus::Refused) {
        msg().error(step.message);
        return;
    }
    if (k.takesPayment && !req.payment) {
        msg().error(QString::fromUtf8(kMsgPagamentoMancante));
        return;
    }
    // An unnumbered kind is always one copy and asks for confirmation before paper. A numbered PDF
    // is one copy. Numbered paper asks for the count as text, which prepare() then reads, and
    // cancelling that question stops here.
    if (!numbered) {
        if (!loadDocumentPrintCompany(*db).present
            && !msg().askYesNo(QStringLiteral("Attenzione: l'anagrafica Ditta non è presente continuo?")))
            return;
        req.copies = QStringLiteral("1");
        if (dove == Destinazione::Stampante && !msg().askYesNo(QStringLiteral("OK per la stampa?")))
            return;
    } else if (dove == Destinazione::Pdf) {
        req.copies = QStringLiteral("1");
    } else {
        const std::optional<QString> copies =
            msg().input(QStringLiteral("Numero copie"), QStringLiteral("Numero copie"), QStringLiteral("1"));
        if (!copies)
            return;
        req.copies = *copies;
    }
    QElapsedTimer timer;
    timer.start();
    step = issuing.prepare(req);
    // prepare() may stop on a question. A Yes answer is passed back as keepOff and prepare runs
    // again; the timer restarts so the time spent in the dialog is not logged.
    if (step.status == IssueStatus::NeedsAnswer && step.question) {
        const std::optional<bool> keepOff = msg().ask(*step.question) == MsgAnswer::Yes;
        timer.restart();
        step = issuing.prepare(req, keepOff);
    }
    // Cancelled ends quietly; any other step that is not ready shows its message.
    if (step.status == IssueStatus::Cancelled)
        return;
    if (!step.ready()) {
        msg().error(step.message);
        return;
    }
    logTime("prepare", timer);
    timer.restart();
    // Composed with the number that prepare() returned, the same prepared data that commit() is
    // then given.
    const auto pages = pagine(step.prepared.number, PageUse::Issue);
    if (!pages)
        return;
    logTime("pages composed", timer);
    // A PDF is written whole beside its place but takes its name only once the archive has
    // stored the issue: no file ever carries a number the archive did not give.
    std::unique_ptr<StagedPdf> pdf;
    // Output comes before commit: a PDF written aside, or at least one printed copy.
    if (dove == Destinazione::Pdf) {
        pdf = preparaPdf(*pages, step.prepared.number, false);
        if (!pdf)
            return;   // cancelled or not written: nothing is taken
    } else if (!stampaCopie(*pages, step.prepared.copies)) {
        return;   // no copy came out: nothing is taken
    }
    timer.restart();
    // The notices from commit are shown whether or not it succeeded.
    const IssueResult done = issuing.commit(step.prepared);
    logTime("commit", timer);
    for (const Notice& n : done.notices)
        if (!n.empty())
            msg().show(n.text, n.icon);
    // On a failed commit, a written PDF is dropped before it takes its name. Copies already on
    // paper stay, so for a numbered kind the user is told to destroy them.
    if (!done.ok()) {
        if (pdf) {
            pdf.reset();
            msg().error(done.message + (!numbered
                                            ? QStringLiteral("\n\nIl file PDF non è stato salvato.")
                                            : QStringLiteral("\n\nIl documento non è stato emesso e il file PDF non è "
                                                             "stato salvato.")));
        } else if (!numbered) {
            msg().error(done.message);
        } else {
            msg().error(done.message
                        + QStringLiteral("\n\nIl documento non è stato emesso: le copie appena stampate non sono valide "
                                         "e vanno distrutte."));
        }
        return;
    }
    // A kind titled T issued as number 57 gives "T n. 57 emessa".
    const QString issued = QString::fromUtf8(k.title) + QStringLiteral(" n. ") + QString::number(done.number) + QStringLiteral(" emessa");
    ui->esito->clear();
    // The PDF takes its final name only now. If placing fails for a numbered kind, the message
    // adds that the document is issued and that Salva PDF saves it again, which then goes through
    // copiaEmessa().
    if (pdf)
        collocaPdf(*pdf, !numbered
                             ? QString()
                             : issued + QStringLiteral(": il suo PDF si salva di nuovo con \"Salva PDF\"."));
    // Sent after every successful issue, numbered or not, whether or not the PDF could be placed.
    emit documentoEmesso(m_richiesta->id);
    // Only a numbered issue turns this window's later output into copies; an unnumbered document
    // can be printed again as new. The issued line goes below the line collocaPdf() may have
    // written.
    if (numbered) {
        m_emesso = true;
        m_numeroEmesso = done.number;
        const QString before = ui->esito->text();
        ui->esito->setText(before.isEmpty() ? issued + u'.' : before + u'\n' + issued + u'.');
    }
    aggiornaComandi();
}

void StampaDocumenti::copiaEmessa(Destinazione dove)
{
    Database* db = archive();
    if (!db)
        return;
    if (dove == Destinazione::Stampante && MainWindow::printerCount() == 0) {
        msg().error(QString::fromUtf8(kNessunaStampante));
        return;
    }
    // m_numeroEmesso is used only after an issue here; otherwise the stored invoice summary must
    // say the document was issued.
    qint64 number = m_numeroEmesso;
    if (!m_emesso) {
        const std::optional<SalesSummary> s = SalesStore(*db).summary(SalesFamily::Invoices, m_richiesta->id);
        if (!s || !s->issued()) {
            msg().error(QStringLiteral("Il documento non è stato emesso: il duplicato non è disponibile."));
            return;
        }
        number = s->number;
    }
    // In the duplicate window, pagine() replaces this number with the stored one again.
    const auto pages = pagine(number, kindInfo(tipo()).hasDuplicate ? PageUse::Duplicate : PageUse::Issue);
    if (!pages)
        return;
    if (dove == Destinazione::Pdf) {
        // A copy is named as such, so that it never takes the place of the original's file.
        if (const auto pdf = preparaPdf(*pages, number, true))
            collocaPdf(*pdf);
        return;
    }
    // Only one copy is printed. The printer path is reached only from the duplicate window,
    // because the print window refuses paper for a document already issued.
    if (stampaCopie(*pages, 1) && m_uso == Uso::Duplicati)
        ui->esito->setText(QStringLiteral("Duplicato stampato."));
}

void StampaDocumenti::caratteri()
{
    // Salva is enabled as soon as the dialog opens, even if it is then cancelled; salvaCaratteri()
    // does nothing until a font has been accepted.
    ui->Salva->setEnabled(true);
    const PrintFont current = programPrintFont();
    // The dialog starts from the font in the file; the point size is truncated, so 10.5 opens as
    // 10.
    QFontDialog dialog(QFont(printFamily(current.name), int(current.points)), this);
    dialog.setObjectName(QStringLiteral("carat"));
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (dialog.exec() == QDialog::Accepted)
        m_fontScelto = dialog.selectedFont();
}

void StampaDocumenti::salvaCaratteri()
{
    if (!m_fontScelto)
        return;
    PrintFont f;
    f.name = m_fontScelto->family();
    // A font sized in pixels gives pointSizeF() of -1, so it is saved as 10 points.
    f.points = m_fontScelto->pointSizeF() > 0 ? m_fontScelto->pointSizeF() : 10;
    f.bold = m_fontScelto->bold();
    f.italic = m_fontScelto->italic();
    // Written into the data folder as kPrintFontFile; programPrintFont() reads it again at the
    // next composition.
    const QString error = writePrintFont(DataFolder::file(QString::fromLatin1(kPrintFontFile)), f);
    if (!error.isEmpty()) {
        msg().error(error);
        return;
    }
    ui->esito->setText(QStringLiteral("Carattere di stampa salvato: ") + f.name + u' ' + QString::number(f.points));
}

// Both back buttons behave the same: the request is dropped and the window closes.
void StampaDocumenti::annulla()
{
    indietro();
}

void StampaDocumenti::indietro()
{
    // The request is cleared before closing, so the closed window keeps no document.
    m_richiesta.reset();
    closeWindow();
}

} // namespace qv
