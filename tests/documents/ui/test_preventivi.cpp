// The quote window driven as a user does: a new quote from a date and a customer with the
// customer's discount, rows from the catalogues, labour and a free row, a cell typed, stored
// under a name with an apostrophe, reopened from the list, changed, rewritten and deleted; the
// cancelled name question; a quote without addressee after a customer's; "Indietro"; and the
// activation that leaves an open quote alone.

#include "documents/ui/documentdriver.h"
#include "documents/quotestore.h"
#include "documents/ui/preventivi.h"
#include "documents/ui/rowgrid.h"
#include "frame/editing/operation.h"
#include "frame/ui/clicklabel.h"
#include "frame/ui/mainwindow.h"
#include "support/tabchain.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>
#include <QtTest>

namespace qv {
void registerDocumentWindows();
}

using namespace qv;
using namespace qv::test;

namespace {

void seed(Fixture& f)
{
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM PREFERENZE_EURO")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO PREFERENZE_EURO (TARIFFA_ORARIA, ALIQUOTA_IVA, IVA2, IVA3, IVA4, CODICE_MANODOPERA, SCONTO1,"
        " SCONTO2, SCONTO3) VALUES ('30,50', '22', '10', '4', '0', 'MAN', '5', '10', '15')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, INDIRIZZO, SC1, SC2, SC3) VALUES"
        " ('C001', 'D''Amico', 'Lucia', 'Via Roma 12', 0, 1, 0), ('C002', 'Esposito', 'Marco', 'Corso Italia 3', 0, 0, 0)")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO ARTICOLI_EURO (CODICE, DESCR_ESTESA, ALIQUOTA_IVA, IMPONIBILE, IMPONIBILE1) VALUES"
        " ('ART1', 'Display', '22', '45,00', '42,00'), ('ART2', 'Batteria', '22', '18,50', '')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO LAVORAZIONI_EURO (CODICE, OPERAZIONE, COSTO) VALUES ('OP1', 'Pulizia interna', '15,00')")));
}

Preventivi* openQuotes()
{
    return static_cast<Preventivi*>(open(QStringLiteral("PREVENTIVI"), QSize(1250, 850)).data());
}






QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opens a new quote for the customer on line `line`, answering the discount question if asked.
void newQuoteFor(Preventivi* w, Fixture& f, int line, std::optional<MsgAnswer> keepDiscount = std::nullopt)
{
    QVERIFY(click(w, "np"));
    QCOMPARE(w->passo(), Preventivi::Passo::Data);
    emit child<QCalendarWidget>(w, "calendario")->clicked(QDate(2026, 12, 14));
    QCOMPARE(w->passo(), Preventivi::Passo::Cliente);
    QCOMPARE(label(w, "trovacoll"), QStringLiteral("Seleziona Cliente (doppio click)"));
    QCOMPARE(child<QListWidget>(w, "ListA")->count(), 2);
    if (keepDiscount)
        f.messages().answer(*keepDiscount);
    doubleClickLine(w, "ListA", line);
    QCOMPARE(w->passo(), Preventivi::Passo::Composizione);
}

} // namespace

class TestPreventivi : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        registerDocumentWindows();
        MainWindow::setPrinterCountOverride(1);
    }
    void composeStoreReopenRewriteDelete();
    void cancelledNameLeavesEverything();
    void withoutAddressee();
    void backAndActivation();
};

void TestPreventivi::composeStoreReopenRewriteDelete()
{
    Fixture f;
    seed(f);
    Preventivi* w = openQuotes();
    QCOMPARE(w->windowTitle(), QStringLiteral("Preventivo"));
    for (const char* b : {"np", "ap", "senza_cli"})
        QVERIFY(child<QWidget>(w, QString::fromLatin1(b))->isVisible());

    newQuoteFor(w, f, 0, MsgAnswer::Yes);
    QVERIFY(f.messages().shown.last().text.startsWith(QStringLiteral("Il Cliente D'Amico Lucia è impostato per uno sconto 10%")));
    QCOMPARE(label(w, "cli_cognome"), QStringLiteral("D'Amico"));
    QCOMPARE(text(w, "sconto_tot"), QStringLiteral("10"));
    QCOMPARE(label(w, "DataPREV"), QStringLiteral("14/12/2026"));
    QVERIFY(!enabled(w, "sav"));
    QVERIFY(!enabled(w, "stp"));
    const QString tab = tabOrderProblem(w, child<QWidget>(w, "FISCALE"));
    QVERIFY2(tab.isEmpty(), qPrintable(tab));

    // Two articles, one operation, one labour row of 2 hours, one free row.
    doubleClickGrid(w, "Grid_articoli_prev", 0);
    doubleClickGrid(w, "Grid_articoli_prev", 1);
    doubleClickGrid(w, "DBGridlav_prev", 0);
    QVERIFY(click(w, "manopera"));
    QVERIFY(child<QWidget>(w, "ore")->isVisible());
    type(w, "ore", QStringLiteral("2"));
    QVERIFY(click(w, "aggiungi"));
    QCOMPARE(gridRow(w, 0), (QStringList{"1", "ART1", "Display", "45,00", "40,50", "8,91", "49,41", "22", "10"}));
    QCOMPARE(gridRow(w, 3), (QStringList{"1", "MAN", "Manodopera        ORE 2 X 30,50", "61,00", "54,90", "12,08",
                                         "66,98", "22", "10"}));
    QCOMPARE(gridRow(w, 4).at(2), QStringLiteral("Inserire la descrizione !"));

    // A row's discount is refused while the customer's is in force.
    editCell(w, 1, RowColumn::Sconto, QStringLiteral("5"));
    QCOMPARE(f.messages().shown.last().text, QString::fromUtf8(kMsgScontoCliente));
    QCOMPARE(gridRow(w, 1).at(8), QStringLiteral("10"));
    editCell(w, 4, RowColumn::Articolo, QStringLiteral("Trasporto"));
    editCell(w, 4, RowColumn::Unitario, QStringLiteral("10.5"));
    QCOMPARE(gridRow(w, 4).mid(2, 5), (QStringList{"Trasporto", "10,50", "9,45", "2,08", "11,53"}));
    QCOMPARE(label(w, "t_documento"), QStringLiteral("164,70"));
    QVERIFY(enabled(w, "sav"));

    // Stored under a name with an apostrophe, after a name already taken.
    QuoteStore store(f.db());
    Document other;
    other.name = QStringLiteral("Altro");
    QVERIFY(store.storeNew(other, computeTotals({})).ok());
    f.messages().answerInput(QStringLiteral("altro "));
    f.messages().answerInput(QStringLiteral("  D'Amico display "));
    QVERIFY(click(w, "sav"));
    // The name asked, refused as taken, asked again.
    const auto& shown = f.messages().shown;
    QCOMPARE(shown.at(shown.size() - 2).text, QString::fromUtf8(kMsgNomeGiaInArchivio));
    QCOMPARE(shown.last().text, QStringLiteral("Nome preventivo"));
    QCOMPARE(w->preventivoInCorso(), QStringLiteral("D'Amico display"));
    QVERIFY(!operazioneInCorso(w));
    QVERIFY(enabled(w, "agg") && enabled(w, "stp") && !enabled(w, "sav"));
    QVERIFY(!child<QWidget>(w, "FISCALE")->isEnabled());

    // Modifica then Salva rewrites the same quote without asking a name.
    QVERIFY(click(w, "agg"));
    editCell(w, 0, RowColumn::Qt, QStringLiteral("2"));
    QVERIFY(!enabled(w, "stp"));   // what is shown is not what is stored
    const int asked = int(f.messages().shown.size());
    QVERIFY(click(w, "sav"));
    QCOMPARE(int(f.messages().shown.size()), asked);
    QCOMPARE(store.list().size(), size_t(2));

    // Back to the start, then the quote list: one click shows the summary, a double-click opens.
    QVERIFY(click(w, "ritorno"));
    QVERIFY(click(w, "ritorno"));
    QCOMPARE(w->passo(), Preventivi::Passo::Inizio);
    QVERIFY(click(w, "ap"));
    auto* list = child<QListWidget>(w, "Listaprev");
    QCOMPARE(list->count(), 2);
    QVERIFY(list->item(1)->text().startsWith(QStringLiteral("D'Amico display       D'Amico")));
    emit list->itemClicked(list->item(1));
    QCOMPARE(label(w, "tott"), QStringLiteral("214,11"));
    doubleClickLine(w, "Listaprev", 1);
    QCOMPARE(gridRow(w, 0), (QStringList{"2", "ART1", "Display", "45,00", "81,00", "17,82", "98,82", "22", "10"}));
    QCOMPARE(gridRow(w, 4).at(2), QStringLiteral("Trasporto"));
    QCOMPARE(label(w, "cli_nome"), QStringLiteral("Lucia"));
    QVERIFY(enabled(w, "stp"));

    // Delete the last row, change another and rewrite: the rows keep their order.
    child<RowGrid>(w, "FISCALE")->setCurrentCell(4, 0);
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "menoriga"));
    QCOMPARE(f.messages().shown.last().text, QStringLiteral("Elimino > Trasporto ?"));
    editCell(w, 2, RowColumn::Qt, QStringLiteral("3"));
    QVERIFY(click(w, "sav"));
    const auto reread = store.load(QStringLiteral("d'amico DISPLAY"));
    QVERIFY(reread);
    QCOMPARE(reread->rows.size(), size_t(4));
    QCOMPARE(reread->rows[2].quantity, Decimal(3));
    QCOMPARE(reread->rows[0].code, QStringLiteral("ART1"));

    // Delete from the list: the question defaults to No.
    QVERIFY(click(w, "ritorno"));
    QCOMPARE(w->passo(), Preventivi::Passo::ElencoPreventivi);
    emit list->itemClicked(list->item(1));
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "cancell"));
    QCOMPARE(f.messages().shown.last().text, QStringLiteral("Elimino > D'Amico display  D'Amico Lucia ?"));
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(list->count(), 1);
    QVERIFY(!store.exists(QStringLiteral("D'Amico display")));
    QVERIFY(store.exists(QStringLiteral("Altro")));
    delete w;
}

void TestPreventivi::cancelledNameLeavesEverything()
{
    Fixture f;
    seed(f);
    QuoteStore store(f.db());
    Document earlier;
    earlier.name = QStringLiteral("Primo");
    QVERIFY(store.storeNew(earlier, computeTotals({})).ok());
    f.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QByteArray before = fileBytes(f.db().path());

    Preventivi* w = openQuotes();
    newQuoteFor(w, f, 1);
    doubleClickGrid(w, "Grid_articoli_prev", 0);
    f.messages().answerInput(std::nullopt);
    QVERIFY(click(w, "sav"));
    QVERIFY(operazioneInCorso(w));
    QVERIFY(enabled(w, "sav") && !enabled(w, "agg") && !enabled(w, "stp"));
    QVERIFY(child<QWidget>(w, "FISCALE")->isEnabled());
    QCOMPARE(gridRow(w, 0).at(1), QStringLiteral("ART1"));
    QCOMPARE(w->preventivoInCorso(), QString());
    f.db().exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    QCOMPARE(fileBytes(f.db().path()), before);

    // A store the archive refuses: the cause is shown, the window keeps composing with its rows.
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA query_only = 1")));
    f.messages().answerInput(QStringLiteral("Rifiutato"));
    QVERIFY(click(w, "sav"));
    QVERIFY(f.messages().shown.last().icon == MsgIcon::Error);
    QVERIFY(f.messages().shown.last().text.startsWith(QStringLiteral("Archivio in sola lettura: impossibile salvare il preventivo")));
    QVERIFY(operazioneInCorso(w) && enabled(w, "sav"));
    QCOMPARE(gridRow(w, 0).at(1), QStringLiteral("ART1"));
    QVERIFY(f.db().exec(QStringLiteral("PRAGMA query_only = 0")));
    QVERIFY(!QuoteStore(f.db()).exists(QStringLiteral("Rifiutato")));

    // Closing asks while the quote is being composed; No keeps the window.
    f.messages().answer(MsgAnswer::No);
    QVERIFY(!w->queryClose());
    QCOMPARE(f.messages().shown.last().defaultAnswer, MsgAnswer::No);
    delete w;
}

void TestPreventivi::withoutAddressee()
{
    Fixture f;
    seed(f);
    Preventivi* w = openQuotes();
    newQuoteFor(w, f, 0, MsgAnswer::Yes);
    doubleClickGrid(w, "Grid_articoli_prev", 0);
    f.messages().answerInput(QStringLiteral("Cliente"));
    QVERIFY(click(w, "sav"));
    QVERIFY(click(w, "ritorno"));
    QVERIFY(click(w, "ritorno"));

    QVERIFY(click(w, "senza_cli"));
    QCOMPARE(w->passo(), Preventivi::Passo::Composizione);
    QCOMPARE(label(w, "cli_cognome"), QString());
    QCOMPARE(text(w, "sconto_tot"), QString());
    QCOMPARE(w->preventivoInCorso(), QString());
    doubleClickGrid(w, "Grid_articoli_prev", 0);
    QCOMPARE(gridRow(w, 0).at(8), QStringLiteral("0"));
    f.messages().answerInput(QStringLiteral("Senza"));
    QVERIFY(click(w, "sav"));
    const auto s = QuoteStore(f.db()).summary(QStringLiteral("Senza"));
    QVERIFY(s);
    QCOMPARE(s->customerCode, QString());
    QCOMPARE(s->customerSurname, QString());
    QCOMPARE(s->customerDiscount, QString());
    QVERIFY(QuoteStore(f.db()).exists(QStringLiteral("Cliente")));
    delete w;
}

void TestPreventivi::backAndActivation()
{
    Fixture f;
    seed(f);
    QuoteStore store(f.db());
    Document stored;
    stored.name = QStringLiteral("Vecchio");
    stored.hourlyRate = QStringLiteral("40");
    stored.deliveryDate = QDate(2027, 1, 20);
    DocumentRow r;
    r.quantity = Decimal(1);
    r.unitPrice = Decimal(10);
    r.rate = Decimal(10);
    stored.rows.push_back(r);
    TotalsInput in;
    in.rows = stored.rows;
    in.slotRates = {Decimal(22), Decimal(10), Decimal(4), Decimal(0)};
    QVERIFY(store.storeNew(stored, computeTotals(in)).ok());

    Preventivi* w = openQuotes();
    QVERIFY(click(w, "ap"));
    doubleClickLine(w, "Listaprev", 0);
    QCOMPARE(text(w, "tarif_ora"), QStringLiteral("40"));
    // The row's rate left its slot chosen; activation keeps it, and the rate and the date too.
    QCOMPARE(w->draft().chosenSlot(), 1);
    w->activate();
    QCOMPARE(w->draft().chosenSlot(), 1);
    QCOMPARE(text(w, "tarif_ora"), QStringLiteral("40"));
    QCOMPARE(child<QDateEdit>(w, "calend")->date(), QDate(2027, 1, 20));

    // The first "Indietro" asks about the opened quote; No keeps everything.
    f.messages().answer(MsgAnswer::No);
    QVERIFY(click(w, "ritorno"));
    QCOMPARE(f.messages().shown.last().text, QStringLiteral("Annullo il preventivo corrente?"));
    QCOMPARE(w->passo(), Preventivi::Passo::Composizione);
    QCOMPARE(gridRow(w, 0).at(3), QStringLiteral("10,00"));
    // Yes: back to the list, then to the start.
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "ritorno"));
    QCOMPARE(w->passo(), Preventivi::Passo::ElencoPreventivi);
    QVERIFY(click(w, "ritorno"));
    QCOMPARE(w->passo(), Preventivi::Passo::Inizio);
    // On an empty window activation gives back the parameters' hourly rate.
    w->activate();
    QCOMPARE(text(w, "tarif_ora"), QStringLiteral("30,50"));
    delete w;
}

QTEST_MAIN(TestPreventivi)
#include "test_preventivi.moc"
