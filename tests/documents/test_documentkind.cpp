#include "documents/documentkind.h"
#include "documents/salesstore.h"

#include <QtTest>

using namespace qv;

class TestDocumentKind : public QObject {
    Q_OBJECT
private slots:
    // A stored TIPO_DOC reads back as its kind however it was spaced or cased, and the texts the
    // sales store writes are the table's.
    void storedTypeTextsReadBack()
    {
        for (const DocumentKindInfo& k : documentKinds()) {
            QCOMPARE(documentTypeText(k.kind), QString::fromLatin1(k.typeText));
            if (!*k.typeText) {
                QCOMPARE(kindOfTypeText(QString()), std::nullopt);
                continue;
            }
            const QString t = QString::fromLatin1(k.typeText);
            for (const QString& stored : {t, t.toUpper(), t.toLower(), QStringLiteral("  ") + t + QStringLiteral("   ")})
                QCOMPARE(kindOfTypeText(stored), std::optional<DocumentKind>(k.kind));
        }
        QCOMPARE(kindOfTypeText(QStringLiteral("Fatt")), std::nullopt);
    }

    // Two kinds share the invoice counter, and the kinds that take a payment are exactly the
    // priced ones that are numbered.
    void countersAndPayments()
    {
        QCOMPARE(kindInfo(DocumentKind::FatturaDifferita).counter, std::optional<CounterKind>(CounterKind::Fattura));
        QCOMPARE(kindInfo(DocumentKind::Fattura).counter, std::optional<CounterKind>(CounterKind::Fattura));
        for (const DocumentKindInfo& k : documentKinds())
            QCOMPARE(k.takesPayment, k.priced && k.counter.has_value());
    }
};

QTEST_GUILESS_MAIN(TestDocumentKind)
#include "test_documentkind.moc"
