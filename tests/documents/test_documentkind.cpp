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

    // The issue writes what a row names: a row that disagrees with itself (a number field
    // without a counter, a stock movement without its reason, a head table under another
    // table's name) would write the wrong table or column.
    void rowsAgreeWithThemselves()
    {
        for (const DocumentKindInfo& k : documentKinds()) {
            const QByteArray kind = k.name;
            QVERIFY2(QString::fromLatin1(k.headTable) == headTableName(k.head), kind);
            QVERIFY2(k.counter.has_value() == (*k.numberField != 0), kind);
            QVERIFY2((k.stock == StockEffect::Unload) == (*k.unloadReason != 0), kind);
            QVERIFY2(k.hasDuplicate == (*k.duplicateTitle != 0), kind);
            if (k.hasDuplicate)
                QVERIFY2(QString::fromUtf8(k.duplicateTitle).startsWith(QStringLiteral("Duplicato ") + k.title), kind);
            QVERIFY2(!k.storedWhenIssued || k.counter, kind);
        }
    }
};

QTEST_GUILESS_MAIN(TestDocumentKind)
#include "test_documentkind.moc"
