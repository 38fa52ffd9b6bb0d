// The planning and jobs windows driven as a user does: the activation question asked on real
// activation only, the collaborators window opened when there is none, "Aggiungi" from chosen
// lines; one collaborator's rows with their lamps, the state panel, "Comp.Fatt", the delete of
// commitment 1000 beside 100, another collaborator hiding the row commands, "Mostra tutto" and
// its print.

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "masterdata/commitments/commitments.h"
#include "masterdata/ui/registrylistprint.h"
#include "repair/ui/lavorazioni.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>
#include <QSignalSpy>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

const QString kQuestion = QStringLiteral("S= Visualizza Odierno, N= Visualizza Tutto");

void exec(test::Fixture& f, const QString& sql, const QVariantList& values = {})
{
    if (!f.db().exec(sql, values))
        qFatal("%s: %s", qPrintable(sql), qPrintable(f.db().lastError()));
}

void addCollaborator(test::Fixture& f, const QString& code, const QString& surname)
{
    exec(f, QStringLiteral("INSERT INTO COLLABORATORI (CODICE, COGNOME, NOME, INDIRIZZO) VALUES (?,?,'Luca','Via Po 1')"),
         {code, surname});
}

void addCommitment(test::Fixture& f, int nro, const QString& coll, const QString& stato, const QString& idPrev,
                   const QString& note)
{
    exec(f, QStringLiteral("INSERT INTO IMPEGNI_EURO (NRO, COLLABORATORE, id_coll, CLIENTE, ID_CLIENTE, DATA_CONSEGNA,"
                           " NOTE, IMPORTO, STATO_LAVORI, ID_PREVENTIVO) VALUES (?,'Verdi  Luca',?,'Anna D''Amico',"
                           " 'CL01      ', '2026-12-08', ?, '80,00', ?, ?)"),
         {QString::number(nro), coll, note, stato, idPrev});
}

QString stateOf(test::Fixture& f, int nro)
{
    return f.db().scalar(QStringLiteral("SELECT STATO_LAVORI FROM IMPEGNI_EURO WHERE NRO = ?"), {QString::number(nro)}).toString();
}

// Clicks line `row` of a list or table as the user does.
void clickLine(QAbstractItemView* view, int row, int column = 0)
{
    const QModelIndex i = view->model()->index(row, column);
    view->scrollTo(i);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
    settle();
}

int rowOf(QTableWidget* tv, int nro)
{
    for (int r = 0; r < tv->rowCount(); ++r)
        if (tv->item(r, 2)->data(Lavorazioni::kRoleNumero).toInt() == nro)
            return r;
    return -1;
}

QPushButton* fta(WorkWindow* w, int row)
{
    return static_cast<Lavorazioni*>(w)->pulsanteFattura(row);
}

} // namespace

class TestJobsWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void planningAsksOnRealActivation();
    void planningAggiungi();
    void jobsRowsAndCommands();
    void jobsShowAllAndPrint();
};

void TestJobsWindows::planningAsksOnRealActivation()
{
    test::Fixture f;
    MainWindow main;
    main.setPausesEnabled(false);
    main.resize(1200, 800);
    main.show();
    settle();

    // No collaborator yet: the question, the warning, then the collaborators window.
    main.openWindow(QStringLiteral("programmazione"));
    settle();
    QCOMPARE(f.messages().texts(),
             (QStringList{kQuestion, QStringLiteral("Per proseguire è necessario caricare i Collaboratori")}));
    QCOMPARE(main.activeWorkWindow()->objectName(), QStringLiteral("COLLABORATORI"));

    // Back to the planning window: a real activation, the question again.
    addCollaborator(f, QStringLiteral("T01"), QStringLiteral("Verdi"));
    f.messages().clear();
    main.activeWorkWindow()->closeWindow();
    settle();
    QCOMPARE(main.activeWorkWindow()->objectName(), QStringLiteral("programmazione"));
    QCOMPARE(f.messages().texts(), QStringList{kQuestion});
    QCOMPARE(child<QListView>(main.activeWorkWindow(), "Lista")->model()->rowCount(), 1);

    // Another window taking the activation and giving it back (a message box closing) asks
    // nothing.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    settle();
    QApplication::setActiveWindow(&main);
    settle();
    QCOMPARE(f.messages().texts(), QStringList{kQuestion});
}

void TestJobsWindows::planningAggiungi()
{
    test::Fixture f;
    addCollaborator(f, QStringLiteral("T01"), QStringLiteral("Verdi"));
    addCollaborator(f, QStringLiteral("T02"), QStringLiteral("Bianchi"));
    exec(f, QStringLiteral("INSERT INTO ID_PREV (ID, ID_CLIENTE, nome_cli, cogn_cli, indirizzo, note, data_consegna,"
                           " TOTALE_LIRE) VALUES ('Prev D''Amico', 'CL01', 'Anna', 'D''Amico', 'Via Roma 3', 'Caldaia',"
                           " '2026-12-09', '1.234,50')"));
    // One slot dated today, one of another day, and a monthly day written with its zero.
    const QDate today = QDate::currentDate();
    exec(f, QStringLiteral("INSERT INTO CLIENTI (CODICE, COGNOME, NOME, MANUT_1, COSTO1, DATA_1, MANUT_2, DATA_2,"
                           " MANUT_PERIODICA, COSTO_PERIODICO, GIORNO) VALUES ('CL01', 'D''Amico', 'Anna', 'Caldaia',"
                           " '80,00', ?, 'Filtri', '2001-01-01', 'Controllo', '15,00', ?)"),
         {today.toString(Qt::ISODate), QStringLiteral("%1").arg(today.day(), 2, 10, QLatin1Char('0'))});

    // "Today": the slot of today and the monthly visit; the label shows the date.
    f.messages().answer(MsgAnswer::Yes);
    QPointer<WorkWindow> w = open(QStringLiteral("programmazione"));
    auto* visite = child<QListView>(w, "Listaperiodici");
    QCOMPARE(visite->model()->rowCount(), 2);
    QVERIFY(child<QWidget>(w, "label")->isVisible());
    // The quote list taking the focus chooses no quote.
    child<QWidget>(w, "aggiungi")->setFocus(Qt::TabFocusReason);
    settle();
    child<QWidget>(w, "Listaprev")->setFocus(Qt::TabFocusReason);
    settle();
    QVERIFY(!child<QGroupBox>(w, "BASE_TOTALI")->isVisible());

    // "Aggiungi" without a collaborator: the warning; the chosen quote is forgotten.
    clickLine(child<QListView>(w, "Listaprev"), 0);
    QVERIFY(child<QGroupBox>(w, "BASE_TOTALI")->isVisible());
    QCOMPARE(text(w, "nominativo"), QStringLiteral("Anna D'Amico"));
    QCOMPARE(text(w, "tott"), QStringLiteral("1.234,50"));
    f.messages().clear();
    QVERIFY(click(w, "aggiungi"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("Selezionare un Collaboratore!")});
    QVERIFY(!child<QGroupBox>(w, "BASE_TOTALI")->isVisible());

    // Quote and visit to the second collaborator: two commitments, shown in the grid.
    clickLine(child<QListView>(w, "Listaprev"), 0);
    clickLine(child<QListView>(w, "Lista"), 1);
    clickLine(visite, 1);
    QCOMPARE(child<QLabel>(w, "LABEL_DATA")->text(), QStringLiteral("Data prenotazione ") + today.toString(QStringLiteral("dd/MM/yyyy")));
    f.messages().clear();
    QVERIFY(click(w, "aggiungi"));
    QVERIFY(f.messages().shown.isEmpty());
    const QList<Impegno> all = tuttiGliImpegni(f.db());
    QCOMPARE(all.size(), 2);
    QCOMPARE(all[0].idColl, QStringLiteral("T02"));
    QCOMPARE(all[0].idPreventivoTrimmed(), QStringLiteral("Prev D'Amico"));
    QVERIFY(all[1].isVisita());
    QCOMPARE(all[1].note.trimmed(), QStringLiteral("Controllo"));
    QCOMPARE(child<QTableView>(w, "DBGrid1")->model()->rowCount(), 2);

    // Nothing is chosen any more but the collaborator: "Aggiungi" adds nothing.
    QVERIFY(click(w, "aggiungi"));
    QCOMPARE(tuttiGliImpegni(f.db()).size(), 2);
    delete w;
}

void TestJobsWindows::jobsRowsAndCommands()
{
    test::Fixture f;
    addCollaborator(f, QStringLiteral("T01"), QStringLiteral("Verdi"));
    addCollaborator(f, QStringLiteral("T02"), QStringLiteral("Bianchi"));
    addCommitment(f, 100, QStringLiteral("T01"), QStringLiteral("S"), QStringLiteral("§"), QStringLiteral("Caldaia"));
    addCommitment(f, 1000, QStringLiteral("T01"), QStringLiteral("C"), QStringLiteral("Prev D'Amico").leftJustified(20),
                  QStringLiteral("Vedi ° e § nella nota"));
    for (int i = 1; i <= 20; ++i)
        addCommitment(f, 2000 + i, QStringLiteral("T02"), QStringLiteral("I"), QStringLiteral("P9"), QString());

    QPointer<WorkWindow> w = open(QStringLiteral("lavorazioni"));
    auto* lista = child<QListWidget>(w, "Lista");
    auto* tv = child<QTableWidget>(w, "TV");
    QCOMPARE(lista->count(), 2);
    // The list taking the focus makes its first line current: that chooses nobody.
    child<QWidget>(w, "tutto")->setFocus(Qt::TabFocusReason);
    settle();
    lista->setFocus(Qt::TabFocusReason);
    settle();
    QCOMPARE(tv->rowCount(), 0);
    QVERIFY(f.messages().shown.isEmpty());
    QVERIFY(!child<QWidget>(w, "baseled")->isVisible());

    // Twenty commitments: nineteen rows and the message.
    clickLine(lista, 1);
    QCOMPARE(tv->rowCount(), 19);
    QCOMPARE(f.messages().texts(),
             QStringList{QStringLiteral("Il numero max di righe è stato raggiunto, eliminare eventuali voci obsolete")});

    clickLine(lista, 0);
    QCOMPARE(child<QLabel>(w, "label")->text(), QStringLiteral("Impegni di Verdi Luca"));
    QCOMPARE(tv->rowCount(), 2);
    const int r100 = rowOf(tv, 100), r1000 = rowOf(tv, 1000);
    QCOMPARE(tv->item(r100, 0)->data(Lavorazioni::kRoleLampada).value<QColor>(), QColor(255, 255, 0));
    QCOMPARE(tv->item(r1000, 0)->data(Lavorazioni::kRoleLampada).value<QColor>(), QColor(0, 192, 0));
    QVERIFY(!fta(w, r100)->isVisible());
    QVERIFY(fta(w, r1000)->isVisible());
    QVERIFY(tv->item(r1000, 2)->text().startsWith(QStringLiteral(" 1000 Mart 08/12/2026")));
    // In a window the size of a 1280 x 800 screen's work area the row does not fit: its note gives
    // way, the quote's code and the amount stay in view, and nothing scrolls sideways.
    const int room = tv->columnWidth(2) - 6;
    const QString shown = Lavorazioni::testoVisibile(tv->item(r1000, 2)->text(), tv->fontMetrics(), room);
    QVERIFY2(shown.size() < tv->item(r1000, 2)->text().size(), qPrintable(shown));
    QVERIFY(tv->fontMetrics().horizontalAdvance(shown) <= room);
    QVERIFY2(shown.startsWith(QStringLiteral(" 1000 Mart 08/12/2026  Anna D'Amico")), qPrintable(shown));
    QVERIFY2(shown.contains(QChar(0x2026) + QStringLiteral(" °Prev D'Amico")) && shown.endsWith(QStringLiteral(" 80,00")),
             qPrintable(shown));
    QVERIFY(tv->columnViewportPosition(2) + tv->columnWidth(2) <= tv->viewport()->width());

    // The state panel acts on the row clicked, at once.
    clickLine(tv, r100, 2);
    QVERIFY(child<QWidget>(w, "baseled")->isVisible());
    QCOMPARE(child<QPushButton>(w, "canc")->text(), QStringLiteral("Elimino il rigo 100  ?"));
    QVERIFY(click(w, "concluso"));
    QCOMPARE(stateOf(f, 100), QStringLiteral("C"));
    QVERIFY(fta(w, r100)->isVisible());
    QVERIFY(click(w, "incorso"));
    QCOMPARE(stateOf(f, 100), QStringLiteral("I"));
    QCOMPARE(tv->item(r100, 0)->data(Lavorazioni::kRoleLampada).value<QColor>(), QColor(255, 0, 0));
    QVERIFY(!fta(w, r100)->isVisible());
    QCOMPARE(stateOf(f, 1000), QStringLiteral("C"));

    // "Comp.Fatt" on the quote's job: the quote's ID, whatever the customer's name and note.
    f.messages().clear();
    QSignalSpy asked(static_cast<Lavorazioni*>(w.data()), &Lavorazioni::fatturaChiesta);
    QTest::mouseClick(fta(w, r1000), Qt::LeftButton);
    settle();
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.takeFirst().at(0).value<FatturaDaLavorazione>().PREVENTIVO_DA_FATTURARE, QStringLiteral("Prev D'Amico"));
    QCOMPARE(f.messages().texts(), QStringList{QStringLiteral("La finestra delle fatture non è ancora disponibile.")});
    // On the visit, once closed: its customer, amount and note.
    clickLine(tv, r100, 2);
    QVERIFY(click(w, "concluso"));
    QTest::mouseClick(fta(w, r100), Qt::LeftButton);
    settle();
    QCOMPARE(asked.size(), 1);
    const auto visit = asked.takeFirst().at(0).value<FatturaDaLavorazione>();
    QVERIFY(visit.PREVENTIVO_DA_FATTURARE.isEmpty());
    QCOMPARE(visit.CLIENTE_IMPEGNO, QStringLiteral("CL01"));
    QCOMPARE(visit.IMPORTO_IMPEGNO, QStringLiteral("80,00"));
    QCOMPARE(visit.NOTE_IMPEGNO, QStringLiteral("Caldaia"));

    // Another collaborator: the state panel and the delete button go until a row is clicked.
    clickLine(tv, r1000, 2);
    clickLine(lista, 1);
    QVERIFY(!child<QWidget>(w, "baseled")->isVisible());
    QVERIFY(!child<QWidget>(w, "canc")->isVisible());
    clickLine(lista, 0);

    // Deleting 1000 leaves 100; the question's Enter answers No.
    clickLine(tv, rowOf(tv, 1000), 2);
    f.messages().clear();
    f.messages().answer(MsgAnswer::Yes);
    QVERIFY(click(w, "canc"));
    QCOMPARE(f.messages().shown.size(), 1);
    QCOMPARE(f.messages().shown[0].text, QStringLiteral("Elimino il rigo 1000  ?"));
    QCOMPARE(f.messages().shown[0].defaultAnswer, MsgAnswer::No);
    QVERIFY(!leggiImpegno(f.db(), 1000));
    QVERIFY(leggiImpegno(f.db(), 100));
    QCOMPARE(tv->rowCount(), 1);
    QVERIFY(!child<QWidget>(w, "canc")->isVisible());
    delete w;
}

void TestJobsWindows::jobsShowAllAndPrint()
{
    test::Fixture f;
    addCollaborator(f, QStringLiteral("T01"), QStringLiteral("Verdi"));
    const QString longNote = QStringLiteral("Sostituzione completa del bruciatore e revisione ").repeated(8);
    for (int i = 1; i <= 30; ++i)
        addCommitment(f, i, QStringLiteral("T01"), QStringLiteral("S"), QStringLiteral("P1"), i == 3 ? longNote : QString());
    QList<RecordedPage> printed;
    setPrintPreviewHandler([&](const QList<RecordedPage>& pages) { printed = pages; });

    QPointer<WorkWindow> w = open(QStringLiteral("lavorazioni"));
    QVERIFY(!child<QWidget>(w, "stp")->isVisible());
    QVERIFY(click(w, "tutto"));
    QCOMPARE(child<QTableView>(w, "DBtutto")->model()->rowCount(), 30);
    QVERIFY(child<QWidget>(w, "DBtutto")->isVisible());
    QVERIFY(!child<QWidget>(w, "TV")->isVisible());
    QVERIFY(click(w, "stp"));
    QVERIFY(printed.size() > 1);
    QVERIFY(printed[0].texts().front().startsWith(QStringLiteral("LAVORAZIONI, SITUAZIONE DEL  ")));
    // The long note is printed whole, at 50 mm, on lines that stay on the page.
    QString values;
    for (const RecordedPage& p : printed)
        for (const DrawOp& op : p.ops) {
            QVERIFY(op.p2.x() < p.size.width());
            if (op.x() == 50)
                values += op.text + QLatin1Char(' ');
        }
    QVERIFY(values.simplified().contains(longNote.simplified()));

    QVERIFY(click(w, "nas"));
    QVERIFY(child<QWidget>(w, "TV")->isVisible());
    QVERIFY(!child<QWidget>(w, "stp")->isVisible());
    setPrintPreviewHandler({});
    delete w;
}

QTEST_MAIN(TestJobsWindows)
#include "test_jobs_windows.moc"
