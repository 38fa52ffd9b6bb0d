// The print preview driven as a user does: both registrations with their titles, the pages
// shown one at a time with the buttons and the PgUp/PgDn keys, the sheet at its real size at
// 100 % with the point in view kept through a zoom, and "Indietro" closing the preview, bringing
// back the window that opened it and leaving the archive and the data folder untouched.

#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/ui/printpreviewpage.h"
#include "printing/ui/anteprima.h"
#include "support/testsupport.h"
#include "support/windowdriver.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

using namespace qv;
using namespace qv::test;

namespace {

// Three pages, each with one text naming it.
QList<RecordedPage> trePagine()
{
    RecordingSurface s;
    for (int i = 1; i <= 3; ++i) {
        if (i > 1)
            s.newPage();
        s.textAt(20, 20, QStringLiteral("Foglio %1").arg(i));
    }
    s.endDocument();
    return s.pages();
}

QString pagina(QWidget* w)
{
    return child<QLabel>(w, QStringLiteral("pagina"))->text();
}

// The texts of the sheet on screen.
QStringList foglio(QWidget* w)
{
    return child<PrintPreviewPage>(w, QStringLiteral("antp"))->page().texts();
}

void tasto(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
    QCoreApplication::processEvents();
}

AnteprimaStampa* apri(const QString& name)
{
    QPointer<WorkWindow> w = open(name, QSize(1280, 900));
    auto* a = qobject_cast<AnteprimaStampa*>(w.data());
    if (a)
        a->mostra(trePagine());
    return a;
}

} // namespace

class TestAnteprima : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { registerAllWindows(); }
    void registrations_data();
    void registrations();
    void pagesWithButtonsAndKeys();
    void realSizeAndZoomKeepTheView();
    void indietroClosesAndWritesNothing();
};

void TestAnteprima::registrations_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("title");
    QTest::newRow("video") << "video" << "Anteprima di stampa" << "Anteprima di stampa";
    QTest::newRow("ante_duplicati") << "ante_duplicati" << "Anteprima " << "Anteprima di stampa Duplicati";
}

void TestAnteprima::registrations()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, title);
    Fixture f;
    AnteprimaStampa* w = apri(name);
    QVERIFY(w);
    QCOMPARE(w->objectName(), name);
    QCOMPARE(w->windowTitle(), caption);
    QCOMPARE(child<QLabel>(w, QStringLiteral("titolo"))->text(), title);
    QCOMPARE(child<QPushButton>(w, QStringLiteral("chiudi"))->text(), QStringLiteral("Indietro"));
    QCOMPARE(pagina(w), QStringLiteral("Pagina 1 di 3"));
    QCOMPARE(foglio(w), QStringList{QStringLiteral("Foglio 1")});
    delete w;
}

void TestAnteprima::pagesWithButtonsAndKeys()
{
    Fixture f;
    AnteprimaStampa* w = apri(QStringLiteral("video"));
    QVERIFY(!enabled(w, QStringLiteral("precedente")));

    click(w, QStringLiteral("successiva"));
    QCOMPARE(pagina(w), QStringLiteral("Pagina 2 di 3"));
    tasto(Qt::Key_PageDown);
    QCOMPARE(pagina(w), QStringLiteral("Pagina 3 di 3"));
    QCOMPARE(foglio(w), QStringList{QStringLiteral("Foglio 3")});
    QVERIFY(!enabled(w, QStringLiteral("successiva")));
    tasto(Qt::Key_PageDown); // past the last page: stays
    QCOMPARE(pagina(w), QStringLiteral("Pagina 3 di 3"));
    tasto(Qt::Key_PageUp);
    QCOMPARE(foglio(w), QStringList{QStringLiteral("Foglio 2")});
    click(w, QStringLiteral("precedente"));
    QCOMPARE(pagina(w), QStringLiteral("Pagina 1 di 3"));

    // Showing other pages starts again from the first; no pages is one empty sheet.
    click(w, QStringLiteral("successiva"));
    w->mostra(trePagine().mid(0, 2));
    QCOMPARE(pagina(w), QStringLiteral("Pagina 1 di 2"));
    QCOMPARE(foglio(w), QStringList{QStringLiteral("Foglio 1")});
    w->mostra({});
    QCOMPARE(pagina(w), QStringLiteral("Pagina 1 di 1"));
    QCOMPARE(foglio(w), QStringList{});
    QVERIFY(!enabled(w, QStringLiteral("successiva")));
    delete w;
}

void TestAnteprima::realSizeAndZoomKeepTheView()
{
    Fixture f;
    AnteprimaStampa* w = apri(QStringLiteral("video"));
    auto* sheet = child<PrintPreviewPage>(w, QStringLiteral("antp"));
    auto* view = child<QScrollArea>(w, QStringLiteral("vista"));
    const double dotsPerMm = sheet->logicalDpiX() / 25.4;
    QCOMPARE(child<QComboBox>(w, QStringLiteral("zoom"))->currentText(), QStringLiteral("100 %"));
    QCOMPARE(sheet->width(), qRound(210 * dotsPerMm));
    QCOMPARE(sheet->height(), qRound(297 * dotsPerMm));

    // The scroll bar moves the sheet, and only as far as it is moved.
    QScrollBar* v = view->verticalScrollBar();
    QVERIFY(v->maximum() > 0);
    const int top = sheet->mapTo(view->viewport(), QPoint(0, 0)).y();
    v->setValue(300);
    QCOMPARE(sheet->mapTo(view->viewport(), QPoint(0, 0)).y(), top - 300);

    // Zooming keeps the point of the sheet in the middle of the view where it was.
    const QPoint middle(view->viewport()->width() / 2, view->viewport()->height() / 2);
    const QPointF before = QPointF(sheet->mapFrom(view->viewport(), middle)) / sheet->zoom();
    w->setZoom(2.0);
    QCOMPARE(sheet->width(), qRound(420 * dotsPerMm));
    const QPointF after = QPointF(sheet->mapFrom(view->viewport(), middle)) / sheet->zoom();
    QVERIFY2((after - before).manhattanLength() < 2, qPrintable(QStringLiteral("%1,%2 became %3,%4")
                                                                   .arg(before.x()).arg(before.y()).arg(after.x()).arg(after.y())));

    // Another page is read from its top.
    click(w, QStringLiteral("successiva"));
    QCOMPARE(v->value(), 0);
    delete w;
}

void TestAnteprima::indietroClosesAndWritesNothing()
{
    Fixture f;
    const QStringList files = QDir(f.dir()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    const QVariant changes = f.db().scalar(QStringLiteral("SELECT total_changes()"));
    MainWindow main;
    main.setPausesEnabled(false);
    main.resize(1280, 900);
    main.show();
    settle();
    QPointer<WorkWindow> opener = main.openWindow(QStringLiteral("GESTPRN"));
    QPointer<WorkWindow> preview = main.openWindow(QStringLiteral("ante_duplicati"));
    settle();
    qobject_cast<AnteprimaStampa*>(preview.data())->mostra(trePagine());
    click(preview, QStringLiteral("successiva"));
    QCOMPARE(main.activeWorkWindow(), preview.data());

    click(preview, QStringLiteral("chiudi"));
    settle();
    QVERIFY(preview.isNull());
    QCOMPARE(main.activeWorkWindow(), opener.data());
    QCOMPARE(f.db().scalar(QStringLiteral("SELECT total_changes()")), changes);
    QCOMPARE(QDir(f.dir()).entryList(QDir::Files | QDir::NoDotAndDotDot), files);
    QVERIFY(f.messages().shown.isEmpty());
}

QTEST_MAIN(TestAnteprima)
#include "test_anteprima.moc"
