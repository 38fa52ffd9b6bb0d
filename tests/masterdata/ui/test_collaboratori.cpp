// The collaborators window offscreen: its controls, a collaborator saved and then found by the
// look-ups of the planning and jobs windows, and a commitment written for him.

#include "frame/programstate.h"
#include "masterdata/collaborators/collaborators.h"
#include "masterdata/commitments/commitments.h"
#include "masterdata/ui/collaboratori.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>
#include <QtTest>

using namespace qv;
using namespace qv::test;

class TestCollaboratori : public QObject {
    Q_OBJECT
private slots:
    void controls();
    void savedAndFound();
};

void TestCollaboratori::controls()
{
    test::Fixture f;
    Collaboratori w;
    w.show();
    w.activate();
    QCOMPARE(w.objectName(), QStringLiteral("COLLABORATORI"));
    QCOMPARE(w.windowTitle(), QStringLiteral("Collaboratori"));
    QCOMPARE(w.findChild<QLabel*>(QStringLiteral("titolo"))->text(), QStringLiteral("Anagrafica Collaboratori"));
    QCOMPARE(state().tipo_anagrafica, QStringLiteral("O"));
    auto* strip = w.findChild<QTabBar*>(QStringLiteral("STRIP"));
    QCOMPARE(strip->count(), 2);
    QCOMPARE(strip->tabText(0), QStringLiteral("Dati anagrafici"));
    QCOMPARE(strip->tabText(1), QStringLiteral("Cartelle e immagini"));
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("cognome"))->maxLength(), 40);
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("nome"))->maxLength(), 40);
    QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("FAX"))->maxLength(), 48);
    QVERIFY(w.findChild<QPushButton*>(QStringLiteral("nw"))->isEnabled());
    QVERIFY(!w.findChild<QPushButton*>(QStringLiteral("agg"))->isEnabled());
}

void TestCollaboratori::savedAndFound()
{
    test::Fixture f;
    Collaboratori w;
    w.show();
    w.activate();
    QVERIFY(!esistonoCollaboratori(f.db()));

    click(w, "nw");
    QVERIFY(w.operazioneInCorso());
    const QString surname = QStringLiteral("Bartolomeo Dellacasa Montemaggiore Zanni");   // 40 characters
    QCOMPARE(surname.size(), 40);
    w.codice()->setText(QStringLiteral("T01"));
    w.cognome()->setText(surname);
    w.nome()->setText(QStringLiteral("Luca"));
    w.indirizzo()->setText(QStringLiteral("Via Garibaldi 12"));
    w.citta()->setText(QStringLiteral("Asti"));
    w.prov()->setText(QStringLiteral("AT"));
    click(w, "sav");
    QVERIFY2(!w.operazioneInCorso(), qPrintable(f.messages().texts().join(QLatin1Char('|'))));

    // Found by code (trimmed, any case) and listed in table order, surname whole.
    QVERIFY(esistonoCollaboratori(f.db()));
    const auto found = leggiCollaboratore(f.db(), QStringLiteral(" t01 "));
    QVERIFY(found);
    QCOMPARE(found->cognome, surname);
    QCOMPARE(found->nome, QStringLiteral("Luca"));
    QCOMPARE(found->indirizzo, QStringLiteral("Via Garibaldi 12"));
    QCOMPARE(found->ragSoc, QStringLiteral("          "));
    QCOMPARE(elencoCollaboratori(f.db()).size(), 1);
    QVERIFY(!leggiCollaboratore(f.db(), QStringLiteral("T02")));
    QTreeWidgetItem* node = w.nodoDelCodice(QStringLiteral("T01"));
    QVERIFY(node);
    QCOMPARE(node->parent()->text(0), QStringLiteral("B"));

    // The planning window names him in a commitment.
    Impegno imp = impegnoPerVisita(found->perImpegno(), {QStringLiteral("C1"), QStringLiteral("Neri"),
                                                         QStringLiteral("Ada"), QStringLiteral("Revisione"),
                                                         QDate(2024, 1, 8), QStringLiteral("50,00")});
    QCOMPARE(creaImpegno(f.db(), imp), std::optional<int>(1));
    QCOMPARE(impegniDelCollaboratore(f.db(), QStringLiteral("T01")).value(0).collaboratore, surname + QStringLiteral("  Luca"));

    // Deleting the collaborator leaves his commitments.
    f.messages().answer(MsgAnswer::Yes);
    w.mostraDaAlbero(node);
    click(w, "cancell");
    QVERIFY(!esistonoCollaboratori(f.db()));
    QCOMPARE(tuttiGliImpegni(f.db()).size(), 1);
}

QTEST_MAIN(TestCollaboratori)
#include "test_collaboratori.moc"
