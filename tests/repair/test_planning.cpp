// The planning and the jobs core: which maintenance visits are listed (today or all, the four
// dated slots, the monthly day written "5" or "05"), "Aggiungi" for a quote, a visit and both in
// one transaction, the rows of a collaborator's commitments with their state and lamp, the
// delete of one number, the hand-over of a closed job to invoicing, and the commitments print.

#include "platform/database.h"
#include "platform/drawing/recordingsurface.h"
#include "repair/jobs.h"
#include "repair/jobsprint.h"
#include "repair/planning.h"
#include "support/testsupport.h"

#include <QtTest>

using namespace qv;

namespace {

const QDate kOggi(2026, 12, 5);

void addCollaborator(test::Fixture& f, const QString& code, const QString& surname, const QString& name)
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO COLLABORATORI (CODICE, COGNOME, NOME, INDIRIZZO) VALUES (?,?,?,?)"),
                        {code, surname, name, QStringLiteral("Via Po 1")}));
}

void addQuote(test::Fixture& f, const QString& id, const QString& surname)
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO ID_PREV (ID, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, note,"
                                       " data_prev, data_consegna, TOTALE_LIRE) VALUES (?,?,?,?,?,?,?,?,?)"),
                        {id.leftJustified(20), QStringLiteral("CL01"), QStringLiteral("Anna"), surname,
                         QStringLiteral("Via Roma 3"), QStringLiteral("Caldaia § revisione"), QStringLiteral("2026-11-30"),
                         QStringLiteral("2026-12-09"), QStringLiteral("1.234,50")}));
}

// A commitment written as the archive holds it.
void addCommitment(test::Fixture& f, int nro, const QString& coll, const QString& stato, const QString& idPrev,
                   const QString& note = QStringLiteral("Lavoro"))
{
    QVERIFY(f.db().exec(QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO, COLLABORATORE, id_coll, CLIENTE, ID_CLIENTE,"
                                       " DATA_CONSEGNA, NOTE, IMPORTO, STATO_LAVORI, ID_PREVENTIVO)"
                                       " VALUES (?,?,?,?,?,?,?,?,?,?)"),
                        {QString::number(nro), QStringLiteral("Verdi  Luca"), coll, QStringLiteral("Anna D'Amico"),
                         QStringLiteral("CL01      "), QStringLiteral("2026-12-08"), note, QStringLiteral("80,00"), stato,
                         idPrev}));
}

QStringList descriptions(const QList<VisitaImpegno>& visits)
{
    QStringList out;
    for (const VisitaImpegno& v : visits)
        out << v.descrizione.trimmed() + QLatin1Char('@') + v.data.toString(Qt::ISODate);
    return out;
}

CalendarioCliente calendar()
{
    CalendarioCliente c;
    c.codice = QStringLiteral("CL01");
    c.cognome = QStringLiteral("D'Amico");
    c.nome = QStringLiteral("Anna");
    c.voci[0] = {QStringLiteral("Caldaia"), QStringLiteral("80,00"), kOggi};
    c.voci[1] = {QStringLiteral("Filtri"), QStringLiteral("20,00"), QDate(2026, 6, 1)};
    c.voci[2] = {QStringLiteral("   "), QStringLiteral("10,00"), kOggi};   // dated today, no description
    c.voci[3] = {QStringLiteral("Fumi"), QString(), QDate()};               // no date
    c.descrizioneMensile = QStringLiteral("Controllo mensile");
    c.costoMensile = QStringLiteral("15,00");
    return c;
}

} // namespace

class TestPlanning : public QObject {
    Q_OBJECT
private slots:
    void visits_data();
    void visits();
    void visitsFromArchive();
    void aggiungi();
    void aggiungiIsOneAction();
    void jobRows();
    void stateAndDelete();
    void handOver();
    void printWrapsLongTexts();
};

void TestPlanning::visits_data()
{
    QTest::addColumn<bool>("today");
    QTest::addColumn<QString>("giorno");
    QTest::addColumn<QString>("monthly");
    QTest::addColumn<QStringList>("expected");

    const QString caldaia = QStringLiteral("Caldaia@2026-12-05");
    const QString filtri = QStringLiteral("Filtri@2026-06-01");
    const QString fumi = QStringLiteral("Fumi@");
    const QString mensile = QStringLiteral("Controllo mensile@2026-12-05");
    // Today: only the slots dated today that have a description, then the monthly visit.
    QTest::newRow("today, day 5") << true << "5" << "Controllo mensile" << QStringList{caldaia, mensile};
    QTest::newRow("today, day 05") << true << "05" << "Controllo mensile" << QStringList{caldaia, mensile};
    QTest::newRow("today, day ' 5 '") << true << " 5 " << "Controllo mensile" << QStringList{caldaia, mensile};
    QTest::newRow("today, another day") << true << "15" << "Controllo mensile" << QStringList{caldaia};
    QTest::newRow("today, day 50") << true << "50" << "Controllo mensile" << QStringList{caldaia};
    QTest::newRow("today, day not a number") << true << "5x" << "Controllo mensile" << QStringList{caldaia};
    QTest::newRow("today, no monthly description") << true << "5" << "  " << QStringList{caldaia};
    // All: every slot with a description, whatever its date, in slot order.
    QTest::newRow("all") << false << "05" << "Controllo mensile" << QStringList{caldaia, filtri, fumi, mensile};
    QTest::newRow("all, no monthly day") << false << "" << "Controllo mensile" << QStringList{caldaia, filtri, fumi};
}

void TestPlanning::visits()
{
    QFETCH(bool, today);
    QFETCH(QString, giorno);
    QFETCH(QString, monthly);
    QFETCH(QStringList, expected);
    CalendarioCliente c = calendar();
    c.giorno = giorno;
    c.descrizioneMensile = monthly;
    QList<VisitaImpegno> got = visiteDatate(c, today ? VisiteDaMostrare::Oggi : VisiteDaMostrare::Tutte, kOggi);
    if (auto m = visitaMensile(c, kOggi))
        got << *m;
    QCOMPARE(descriptions(got), expected);
}

void TestPlanning::visitsFromArchive()
{
    test::Fixture f;
    // Stored dates as the program writes them, one with a time; the monthly day as "05".
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, MANUT_1, COSTO1, DATA_1, MANUT_2, DATA_2, MANUT_PERIODICA,"
        " COSTO_PERIODICO, GIORNO) VALUES ('CL01', 'D''Amico', 'Anna', 'Caldaia', '80,00', '2026-12-05T00:00:00',"
        " 'Filtri', '2026-06-01', 'Controllo mensile', '15,00', '05')")));
    QVERIFY(f.db().exec(QStringLiteral(
        "INSERT INTO CLIENTI (CODICE, COGNOME, NOME, MANUT_3, DATA_3, GIORNO, MANUT_PERIODICA)"
        " VALUES ('CL02', 'Neri', 'Ugo', 'Stufa', '2026-12-05', '15', 'Pulizia')")));

    const auto today = visiteManutenzione(f.db(), VisiteDaMostrare::Oggi, kOggi);
    QCOMPARE(descriptions(QList<VisitaImpegno>(today.begin(), today.end())),
             (QStringList{QStringLiteral("Caldaia@2026-12-05"), QStringLiteral("Stufa@2026-12-05"),
                          QStringLiteral("Controllo mensile@2026-12-05")}));
    const auto all = visiteManutenzione(f.db(), VisiteDaMostrare::Tutte, kOggi);
    QCOMPARE(all.size(), size_t(4));

    // The line: code 1-10, surname 12-26, first name 29-43, description 45-94, date 96-105,
    // cost 110-119.
    const QString line = lineaVisita(today.front());
    QCOMPARE(line.mid(0, 10), QStringLiteral("CL01      "));
    QCOMPARE(line.mid(11, 15).trimmed(), QStringLiteral("D'Amico"));
    QCOMPARE(line.mid(28, 15).trimmed(), QStringLiteral("Anna"));
    QCOMPARE(line.mid(44, 50).trimmed(), QStringLiteral("Caldaia"));
    QCOMPARE(line.mid(95, 10), QStringLiteral("05/12/2026"));
    QCOMPARE(line.mid(109).trimmed(), QStringLiteral("80,00"));
    // A slot without a date shows blanks where the date goes.
    QCOMPARE(lineaVisita(VisitaImpegno{QStringLiteral("CL03"), {}, {}, QStringLiteral("Fumi"), {}, {}}).mid(95, 10),
             QString(10, QLatin1Char(' ')));
}

void TestPlanning::aggiungi()
{
    test::Fixture f;
    addCollaborator(f, QStringLiteral("T01"), QStringLiteral("Verdi"), QStringLiteral("Luca"));
    addQuote(f, QStringLiteral("Prev D'Amico"), QStringLiteral("D'Amico"));
    const Collaboratore coll = *leggiCollaboratore(f.db(), QStringLiteral("T01"));
    const VisitaImpegno visita{QStringLiteral("CL01"), QStringLiteral("D'Amico"), QStringLiteral("Anna"),
                               QStringLiteral("Caldaia"), kOggi, QStringLiteral("80,00")};

    // Without a collaborator: the warning; the quote is forgotten, the visit stays chosen.
    EsitoAggiungi e = aggiungiImpegni(f.db(), {std::nullopt, QStringLiteral("Prev D'Amico"), visita});
    QCOMPARE(e.avviso, QStringLiteral("Selezionare un Collaboratore!"));
    QVERIFY(e.dimenticaPreventivo);
    QVERIFY(!e.dimenticaVisita);
    QVERIFY(tuttiGliImpegni(f.db()).isEmpty());

    // A quote alone.
    e = aggiungiImpegni(f.db(), {coll, QStringLiteral("Prev D'Amico"), std::nullopt});
    QCOMPARE(e.numeri, QList<int>{1});
    QVERIFY(e.dimenticaPreventivo);
    Impegno q = *leggiImpegno(f.db(), 1);
    QCOMPARE(q.collaboratore, QStringLiteral("Verdi  Luca"));
    QCOMPARE(q.idColl, QStringLiteral("T01"));
    QCOMPARE(q.cliente, QStringLiteral("Anna D'Amico"));
    QCOMPARE(q.idPreventivo, QStringLiteral("Prev D'Amico").leftJustified(20));
    QCOMPARE(q.idCliente, QStringLiteral("CL01      "));
    QCOMPARE(q.dataConsegna, QDate(2026, 12, 9));
    QCOMPARE(q.importo, QStringLiteral("1.234,50"));
    QCOMPARE(q.note, QStringLiteral("Caldaia § revisione"));
    QCOMPARE(q.stato, StatoLavori::DaIniziare);

    // A visit alone.
    e = aggiungiImpegni(f.db(), {coll, std::nullopt, visita});
    QCOMPARE(e.numeri, QList<int>{2});
    QVERIFY(e.dimenticaVisita);
    const Impegno v = *leggiImpegno(f.db(), 2);
    QVERIFY(v.isVisita());
    QCOMPARE(v.cliente, QStringLiteral("Anna D'Amico"));
    QCOMPARE(v.note, QStringLiteral("Caldaia").leftJustified(50));
    QCOMPARE(v.importo, QStringLiteral("80,00").leftJustified(14));
    QCOMPARE(v.dataConsegna, kOggi);

    // Both: the quote first, then the visit, with consecutive numbers; both are forgotten.
    e = aggiungiImpegni(f.db(), {coll, QStringLiteral("prev d'amico"), visita});
    QCOMPARE(e.numeri, (QList<int>{3, 4}));
    QVERIFY(e.dimenticaPreventivo && e.dimenticaVisita);
    QVERIFY(!leggiImpegno(f.db(), 3)->isVisita());
    QVERIFY(leggiImpegno(f.db(), 4)->isVisita());
    QVERIFY(f.messages().shown.isEmpty());
}

void TestPlanning::aggiungiIsOneAction()
{
    test::Fixture f;
    addCollaborator(f, QStringLiteral("T01"), QStringLiteral("Verdi"), QStringLiteral("Luca"));
    addQuote(f, QStringLiteral("P1"), QStringLiteral("Rossi"));
    const Collaboratore coll = *leggiCollaboratore(f.db(), QStringLiteral("T01"));
    // The archive refuses the visit's commitment after the quote's was written.
    QVERIFY(f.db().exec(QStringLiteral("CREATE TRIGGER full BEFORE INSERT ON IMPEGNI_EURO WHEN NEW.ID_PREVENTIVO = '§'"
                                       " BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END")));
    const VisitaImpegno visita{QStringLiteral("CL01"), QStringLiteral("Neri"), QStringLiteral("Ugo"),
                               QStringLiteral("Caldaia"), kOggi, QStringLiteral("80,00")};
    const EsitoAggiungi e = aggiungiImpegni(f.db(), {coll, QStringLiteral("P1"), visita});
    QVERIFY(!e.errore.isEmpty());
    QVERIFY2(e.errore.contains(QStringLiteral("impossibile aggiungere l'impegno")), qPrintable(e.errore));
    QVERIFY(e.numeri.isEmpty());
    // Nothing was written, and both choices stay for another try.
    QVERIFY(tuttiGliImpegni(f.db()).isEmpty());
    QVERIFY(!e.dimenticaPreventivo && !e.dimenticaVisita);

    // A quote deleted meanwhile is told, and nothing is written.
    QVERIFY(f.db().exec(QStringLiteral("DROP TRIGGER full")));
    QVERIFY(f.db().exec(QStringLiteral("DELETE FROM ID_PREV")));
    const EsitoAggiungi gone = aggiungiImpegni(f.db(), {coll, QStringLiteral("P1"), visita});
    QCOMPARE(gone.errore, QStringLiteral("Il preventivo P1 non è più in archivio."));
    QVERIFY(tuttiGliImpegni(f.db()).isEmpty());
}

void TestPlanning::jobRows()
{
    // A number of four digits, a customer with an apostrophe, a note holding "°" and "§", an
    // empty note, a state letter of an older archive.
    Impegno base;
    base.cliente = QStringLiteral("Anna D'Amico");
    base.idCliente = QStringLiteral("CL01      ");
    base.importo = QStringLiteral("80,00");
    base.dataConsegna = QDate(2026, 12, 8);   // a Tuesday
    Impegno big = base;
    big.nro = 1000;
    big.note = QStringLiteral("Vedi ° nota § caldaia");
    big.idPreventivo = QStringLiteral("P-7").leftJustified(20);
    big.stato = StatoLavori::Chiusa;
    Impegno small = base;
    small.nro = 100;
    small.idPreventivo = kVisitaManutenzione;
    small.stato = StatoLavori::InCorso;
    small.dataConsegna = QDate();
    Impegno odd = base;
    odd.nro = 7;
    odd.idPreventivo = QStringLiteral("P-8");
    odd.statoSconosciuto = true;

    const ElencoLavorazioni e = elencoLavorazioni({big, small, odd});
    QCOMPARE(e.righe.size(), 3);
    // The numbers are all as wide as the widest, never cut.
    QCOMPARE(e.righe[0].testo.left(21), QStringLiteral(" 1000 Mart 08/12/2026"));
    QCOMPARE(e.righe[1].testo.left(21), QStringLiteral(" 100  ") + QString(15, QLatin1Char(' ')));
    QCOMPARE(e.intestazione, QStringLiteral("N.ro  Data consegna    Cliente"));
    QCOMPARE(e.intestazione.indexOf(QStringLiteral("Cliente")), e.righe[0].testo.indexOf(QStringLiteral("Anna")));
    QCOMPARE(e.righe[1].testo.mid(44, 50), QString(50, QLatin1Char('*')));
    QVERIFY(e.righe[0].testo.contains(QStringLiteral(" °P-7") + QString(17, QLatin1Char(' ')) + QStringLiteral(" CL01")));
    // The row keeps its record: number, kind and quote ID are values, not text.
    QCOMPARE(e.righe[0].impegno.nro, 1000);
    QCOMPARE(e.righe[0].impegno.idPreventivoTrimmed(), QStringLiteral("P-7"));
    QVERIFY(e.righe[1].impegno.isVisita());

    // State, lamp and "Comp.Fatt".
    QCOMPARE(e.righe[0].lampada, QColor(0, 192, 0));
    QVERIFY(e.righe[0].compilaFattura);
    QCOMPARE(e.righe[1].lampada, QColor(255, 0, 0));
    QVERIFY(!e.righe[1].compilaFattura);
    QVERIFY(!e.righe[2].lampada);
    QVERIFY(!e.righe[2].compilaFattura);

    // Twenty commitments show nineteen rows and the message; nineteen show all.
    QList<Impegno> many;
    for (int i = 1; i <= 20; ++i) {
        Impegno x = base;
        x.nro = i;
        many << x;
    }
    QVERIFY(elencoLavorazioni(many).troppe);
    QCOMPARE(elencoLavorazioni(many).righe.size(), 19);
    QVERIFY(!elencoLavorazioni(many.mid(0, 19)).troppe);
}

void TestPlanning::stateAndDelete()
{
    test::Fixture f;
    addCommitment(f, 100, QStringLiteral("T01"), QStringLiteral("S"), QStringLiteral("P1"));
    addCommitment(f, 1000, QStringLiteral("T01"), QStringLiteral("S"), QStringLiteral("P2"));

    struct Case {
        StatoLavori stato;
        const char* letter;
        const char* word;
        QColor lamp;
        QColor wordColour;
    };
    const Case cases[] = {
        {StatoLavori::InCorso, "I", "In corso", QColor(255, 0, 0), QColor(255, 0, 0)},
        {StatoLavori::Chiusa, "C", "Chiusa", QColor(0, 192, 0), QColor(0, 255, 0)},
        {StatoLavori::DaIniziare, "S", "Da iniziare", QColor(255, 255, 0), QColor(255, 255, 0)},
    };
    for (const Case& c : cases) {
        QVERIFY(!cambiaStato(f.db(), 1000, c.stato));
        QCOMPARE(f.db().scalar(QStringLiteral("SELECT STATO_LAVORI FROM IMPEGNI_EURO WHERE NRO = '1000'")).toString(),
                 QString::fromLatin1(c.letter));
        QCOMPARE(parolaStato(c.stato), QString::fromUtf8(c.word));
        QCOMPARE(coloreStato(c.stato), c.lamp);
        QCOMPARE(coloreParolaStato(c.stato), c.wordColour);
    }
    QCOMPARE(leggiImpegno(f.db(), 100)->stato, StatoLavori::DaIniziare);

    // Deleting 1000 leaves 100 alone; the question defaults to No.
    QCOMPARE(domandaElimina(1000).text, QStringLiteral("Elimino il rigo 1000  ?"));
    QCOMPARE(domandaElimina(1000).defaultAnswer, MsgAnswer::No);
    QVERIFY(!eliminaLavorazione(f.db(), 1000));
    QVERIFY(!leggiImpegno(f.db(), 1000));
    QVERIFY(leggiImpegno(f.db(), 100));
    QCOMPARE(eliminaLavorazione(f.db(), 1000), QStringLiteral("L'impegno 1000 non è più in archivio."));
    QCOMPARE(cambiaStato(f.db(), 1000, StatoLavori::Chiusa), QStringLiteral("L'impegno 1000 non è più in archivio."));
}

void TestPlanning::handOver()
{
    Impegno quote;
    quote.nro = 12;
    quote.cliente = QStringLiteral("Anna D'Amico");
    quote.note = QStringLiteral("Nota ° con § e apostrofo '");
    quote.idPreventivo = QStringLiteral("Prev D'Amico").leftJustified(20);
    quote.idCliente = QStringLiteral("CL01      ");
    quote.importo = QStringLiteral("1.234,50");
    quote.stato = StatoLavori::Chiusa;
    const auto q = consegnaAFatturazione(quote);
    QVERIFY(q);
    QCOMPARE(q->richiesta.PREVENTIVO_DA_FATTURARE, QStringLiteral("Prev D'Amico"));
    QVERIFY(q->richiesta.CLIENTE_IMPEGNO.isEmpty());
    QVERIFY(q->chiudeFinestra);

    Impegno visit = quote;
    visit.idPreventivo = kVisitaManutenzione;
    visit.note = QStringLiteral("Caldaia").leftJustified(50);
    visit.importo = QStringLiteral("80,00").leftJustified(14);
    const auto v = consegnaAFatturazione(visit);
    QVERIFY(v);
    QVERIFY(v->richiesta.PREVENTIVO_DA_FATTURARE.isEmpty());
    QCOMPARE(v->richiesta.CLIENTE_IMPEGNO, QStringLiteral("CL01"));
    QCOMPARE(v->richiesta.IMPORTO_IMPEGNO, visit.importo);
    QCOMPARE(v->richiesta.NOTE_IMPEGNO, visit.note);
    QVERIFY(!v->chiudeFinestra);

    // Only a closed commitment is handed over.
    visit.stato = StatoLavori::InCorso;
    QVERIFY(!consegnaAFatturazione(visit));
    visit.statoSconosciuto = true;
    visit.stato = StatoLavori::Chiusa;
    QVERIFY(!consegnaAFatturazione(visit));
}

void TestPlanning::printWrapsLongTexts()
{
    // Forty commitments, one with a note far longer than a line, with a line break and a word
    // longer than the room for values.
    SqlRows rows;
    rows.columns = QStringList{QStringLiteral("COLLABORATORE"), QStringLiteral("CLIENTE"), QStringLiteral("IMPORTO"),
                               QStringLiteral("DATA_CONSEGNA"), QStringLiteral("NOTE")};
    QStringList words;
    for (int i = 0; i < 120; ++i)
        words << QStringLiteral("parola%1").arg(i);
    const QString longWord = QString(90, QLatin1Char('X'));
    const QString note = words.mid(0, 60).join(QLatin1Char(' ')) + QLatin1Char('\n') + longWord + QLatin1Char(' ')
                         + words.mid(60).join(QLatin1Char(' '));
    for (int i = 0; i < 40; ++i)
        rows.rows.push_back({QStringLiteral("Verdi  Luca"), QStringLiteral("Anna D'Amico"), QStringLiteral("80,00"),
                             QStringLiteral("08/12/2026"), i == 20 ? QVariant(note) : QVariant()});

    RecordingSurface s;
    disegnaStampaImpegni(s, stampaImpegniDa(rows, kOggi));
    QVERIFY(s.pages().size() > 1);
    QCOMPARE(s.pages().front().texts().front(), QStringLiteral("LAVORAZIONI, SITUAZIONE DEL  05/12/2026"));
    QVERIFY(s.pages().front().ops.front().font.bold);

    // Every text stays inside the page, and the note comes back whole, in order.
    QString printed;
    int underscores = 0;
    for (const RecordedPage& p : s.pages()) {
        for (const DrawOp& op : p.ops) {
            QVERIFY2(op.p2.x() <= p.size.width() - 5 && op.p2.y() <= p.size.height() - 5, qPrintable(op.text));
            if (op.x() == 50)
                printed += op.text + QLatin1Char(' ');
            if (op.text == QString(80, QLatin1Char('_')))
                ++underscores;
        }
    }
    QCOMPARE(underscores, 40);
    QString expected = QStringLiteral("Verdi  Luca Anna D'Amico 80,00 08/12/2026 ").repeated(20)
                       + QStringLiteral("Verdi  Luca Anna D'Amico 80,00 08/12/2026 ") + note + QLatin1Char(' ')
                       + QStringLiteral("Verdi  Luca Anna D'Amico 80,00 08/12/2026 ").repeated(19);
    expected.replace(QLatin1Char('\n'), QLatin1Char(' '));
    printed.remove(QLatin1Char(' '));
    expected.remove(QLatin1Char(' '));
    QCOMPARE(printed, expected);
}

QTEST_MAIN(TestPlanning)
#include "test_planning.moc"
