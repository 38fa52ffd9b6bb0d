#include "repair/acceptancedocument.h"

#include "platform/database.h"
#include "platform/drawing/printmargin.h"
#include "platform/drawing/surface.h"

#include <QStringList>

namespace qv {

namespace {

void lineAt(DrawingSurface& s, double x, const QString& text)
{
    s.setCurrentX(x);
    s.print(text);
}

// A multi-line text, each of its lines at x (Windows and Unix line ends alike). An empty text
// takes no line.
void linesAt(DrawingSurface& s, double x, const QString& text)
{
    if (text.isEmpty())
        return;
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& line : t.split(QLatin1Char('\n')))
        lineAt(s, x, line);
}

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

AcceptanceHeading acceptanceHeadingOf(const Company& c)
{
    return {c.denominazione, c.indirizzo, c.cap, c.localita, c.prov, c.tel1, c.tel2, c.fax};
}

AcceptanceHeading loadAcceptanceHeading(Database& db)
{
    const std::optional<Company> c = loadCompany(db);
    return c ? acceptanceHeadingOf(*c) : AcceptanceHeading{};
}

void composeAcceptance(DrawingSurface& s, const AcceptanceHeading& h, const IntakeCard& c, AcceptanceVariant variant)
{
    const bool internal = variant == AcceptanceVariant::Internal;
    s.setFontName(QStringLiteral("Courier New"));
    s.setItalic(false);
    s.setUnderline(false);

    s.setFontSize(14);
    s.setBold(true);
    s.moveTo(0, 60);
    lineAt(s, 10, internal ? QStringLiteral("Documento (interno) di accettazione apparecchiatura")
                           : QStringLiteral("Documento di accettazione apparecchiatura"));
    s.print();

    s.setBold(false);
    lineAt(s, 10, h.denominazione);
    lineAt(s, 10, h.indirizzo);
    lineAt(s, 10, h.cap + QLatin1Char(' ') + h.localita + QLatin1Char(' ') + h.prov);
    lineAt(s, 10, QStringLiteral("Tel ") + h.tel1 + QStringLiteral(", ") + h.tel2);
    lineAt(s, 10, QStringLiteral("Fax ") + h.fax);
    s.print();

    s.setFontSize(12);
    s.setBold(true);
    lineAt(s, 10, QStringLiteral("Cliente: ") + c.cognCli + QLatin1Char(' ') + c.nomeCli + QLatin1Char(' ') + c.indirizzo);
    s.setBold(false);
    lineAt(s, 10, QStringLiteral("Decrizione apparecchio ricevuto in consegna:"));
    s.print();
    lineAt(s, 10, c.apparato + QLatin1Char(' ') + c.modello);
    lineAt(s, 10, QStringLiteral("Descrizione del guasto da riparare"));
    s.print();
    linesAt(s, kPrintMargin, c.note);
    s.print();

    if (internal) {
        s.setBold(true);
        lineAt(s, kPrintMargin, QStringLiteral("Note interne"));
        s.setBold(false);
        linesAt(s, kPrintMargin, c.noteInterno);
        s.print();
    }

    lineAt(s, 10, QStringLiteral("Data ricezione ") + dateText(c.dataRicezione));
    lineAt(s, 10, QStringLiteral("Data consegna  ") + dateText(c.dataConsegna));
    s.endDocument();
}

} // namespace qv
