#pragma once
// The print window of the sales documents, "reports" ("Stampa documenti"), and its twin for the
// duplicates, "duplicazione" ("Duplicato documenti"). A document window sets its print request
// and shows this window, which takes the request: the user chooses the layout, the logo and (for
// invoices, tax receipts and deferred invoices) the payment, then
//   - "Stampa" issues the document: the checks and questions first (nothing is taken by a
//     refusal), then the copies on the printer, then, once a copy came out, the issue stored in
//     one transaction (when that fails the user is told that the copies are void); the request
//     is then spent, so the same document is not issued twice;
//   - "Salva PDF" is a print into a PDF file named by the user: on a document not yet issued it
//     issues it as "Stampa" does, the file written whole first and given its name only once the
//     issue is stored; on one already issued it writes a copy with the stored number
//     ("Duplicato" for invoices and receipts), offered under a name of its own;
//   - "Antep." shows the pages in the preview window with the number they would take, and never
//     writes anything.
// The duplicate window reprints an issued invoice or receipt with its stored number and never
// touches stock, counters or records.

#include "documents/printrequest.h"
#include "frame/programstate.h"
#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"
#include "printing/documentpages.h"
#include "printing/issue.h"

#include <QFont>
#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class StampaDocumenti;
}

namespace qv {

class PaymentPanel;
class StagedPdf;

class StampaDocumenti : public WorkWindow {
    Q_OBJECT
public:
    enum class Uso { Stampa, Duplicati };
    explicit StampaDocumenti(Uso uso = Uso::Stampa, QWidget* parent = nullptr);
    ~StampaDocumenti() override;

    Uso uso() const { return m_uso; }
    // The document window hands over what it asks to print (or, here as a duplicate, to
    // reprint); the window shows it in front.
    void chiedi(const RichiestaStampa& r);
    // The document this window prints (empty: none asked, or the request was spent by "Indietro").
    bool haRichiesta() const { return m_richiesta.has_value(); }
    bool emesso() const { return m_emesso; }
    qint64 numeroEmesso() const { return m_numeroEmesso; }
    PaymentPanel* pannelloPagamento() const { return m_pannello; }

    // The buttons' work, for the program and the tests.
    void scegliModulo(int line);     // List1 click
    void stampa();                   // allastampa
    void salvaPdf();                 // salvapdf
    void anteprima();                // alvideo
    void caratteri();                // caratteri: the font dialog
    void salvaCaratteri();           // Salva: the font chosen into caratteri.cfg
    void annulla();                  // dietro
    void indietro();                 // ditro

    // The pages of one copy as they would print now (the preview's), or nothing when the
    // layout cannot be read (the message is shown).
    std::optional<QList<RecordedPage>> pagine(qint64 number, PageUse use);

signals:
    // The document asked (its request's id) has just been issued.
    void documentoEmesso(const QString& id);

protected:
    void onActivated() override;

private:
    enum class Destinazione { Stampante, Pdf };
    void nuovaRichiesta(const RichiestaStampa& r);
    void riempiElenco();
    void aggiornaComandi();
    DocumentKind tipo() const;
    std::optional<PrintLayout> moduloScelto();
    void emetti(Destinazione dove);
    void copiaEmessa(Destinazione dove);
    // The PDF file named by the user, written whole beside its place (shown message: null).
    std::unique_ptr<StagedPdf> preparaPdf(const QList<RecordedPage>& pagine, qint64 numero, bool duplicato);
    // The staged file put in its place; a failure is told, followed by `seNonRiesce`.
    bool collocaPdf(StagedPdf& pdf, const QString& seNonRiesce = {});
    // The copies on the printer; false (told) when none came out.
    bool stampaCopie(const QList<RecordedPage>& pagine, int copie);
    PageOptions opzioni(qint64 number, PageUse use) const;

    std::unique_ptr<Ui::StampaDocumenti> ui;
    Uso m_uso;
    PaymentPanel* m_pannello = nullptr;
    std::optional<RichiestaStampa> m_richiesta;
    bool m_moduloScelto = false;
    bool m_intestazione = true;      // quotes: the company heading
    bool m_emesso = false;           // the document of the request was issued here
    qint64 m_numeroEmesso = 0;
    std::optional<QFont> m_fontScelto;
};

} // namespace qv
