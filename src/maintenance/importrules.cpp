/*
 * Turns one imported source value into the value bound for one archive field, choosing the field's
 * kind from its declared column type. destinationFields reads those kinds from the schema, and
 * convertValue dispatches on the destination kind, using small parsers for numbers, dates and
 * yes/no words. Every conversion gives either a value or a refusal in Italian that names the
 * field, never both. pictureBytes strips a wrapper from stored pictures, and codeKey gives the
 * comparison form that code uniqueness checks use.
 */
#include "maintenance/importrules.h"

#include "platform/database.h"
#include "platform/decimal.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>

namespace qv {

namespace {

// Prefixes are tested in order and the first match wins; any other declared type becomes LongText
// with size 0. For "TEXT(30)" the digits between offset 5 and the closing parenthesis give a size
// of 30.
DestinationField::Kind kindOfDeclared(const QString& declared, int* size)
{
    const QString t = declared.toUpper();
    *size = 0;
    if (t.startsWith(QLatin1String("TEXT("))) {
        *size = t.mid(5, t.indexOf(QLatin1Char(')')) - 5).toInt();
        return DestinationField::Kind::Text;
    }
    if (t.startsWith(QLatin1String("BOOLINT")))
        return DestinationField::Kind::Logical;
    if (t.startsWith(QLatin1String("SMALLINT")))
        return DestinationField::Kind::SmallInteger;
    if (t.startsWith(QLatin1String("INTEGER")))
        return DestinationField::Kind::Integer;
    if (t.startsWith(QLatin1String("DATETEXT")))
        return DestinationField::Kind::Date;
    if (t.startsWith(QLatin1String("DECIMALTEXT")))
        return DestinationField::Kind::DecimalText;
    if (t.startsWith(QLatin1String("BLOB")))
        return DestinationField::Kind::Blob;
    return DestinationField::Kind::LongText;
}

// Keeps refusal messages short: a value over 40 characters is cut to its first 40, followed by
// "...".
QString shown(const QString& v)
{
    return v.size() > 40 ? v.left(40) + QStringLiteral("...") : v;
}

// The refused result carries an invalid value, so ConvertedValue::ok() is false only because the
// reason is set.
ConvertedValue refuse(const DestinationField& dest, const QString& why)
{
    return {QVariant(), QStringLiteral("campo %1: %2").arg(dest.name, why)};
}

// Integer sources are exact. Number sources accept only the canonical form. Text tries
// Decimal::parse first and falls back to the canonical parser, so either spelling is read.
std::optional<Decimal> numberOf(const QVariant& v, SourceField::Kind kind)
{
    if (kind == SourceField::Kind::Integer)
        return Decimal(v.toLongLong());
    const QString t = v.toString().trimmed();
    if (kind == SourceField::Kind::Number)
        return Decimal::parseCanonical(t);
    if (auto d = Decimal::parse(t))
        return d;
    return Decimal::parseCanonical(t);
}

// A number in the program's text form, with the decimals it was written with.
QString italianNumber(const Decimal& d)
{
    // With a scale of 2, "12.50" keeps both decimals and gives "12,50" instead of losing the
    // trailing zero.
    return d.scale() > 0 ? d.toItalian(d.scale()) : d.toItalianPlain();
}

std::optional<QDate> dateOfText(const QString& text)
{
    static const QRegularExpression shortYear(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{2})$"));
    const QString t = text.trimmed();
    // Formats are tried in this order and the first valid date wins, so a text that several
    // formats could read is taken by the earliest.
    for (const char* f : {"yyyy-MM-dd", "dd/MM/yyyy", "d/M/yyyy", "yyyyMMdd"}) {
        const QDate d = QDate::fromString(t, QLatin1String(f));
        if (d.isValid())
            return d;
    }
    const QDateTime dt = QDateTime::fromString(t, Qt::ISODate);
    if (dt.isValid())
        return dt.date();
    const auto m = shortYear.match(t);
    if (m.hasMatch()) {
        // A two-digit year falls in 1930-2029, as everywhere in the program.
        const int yy = m.captured(3).toInt();
        // Capture 1 is the day and capture 2 the month. "5/3/29" gives 5 March 2029, while
        // "5/3/30" gives 5 March 1930. An impossible date such as 31/2/20 is invalid and falls
        // through to nullopt.
        const QDate d(yy < 30 ? 2000 + yy : 1900 + yy, m.captured(2).toInt(), m.captured(1).toInt());
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

std::optional<bool> logicalOfText(const QString& text)
{
    // Matching is trimmed and case-insensitive. A word in neither list gives nullopt, which the
    // caller turns into a refusal.
    const QString t = text.trimmed().toUpper();
    static const QStringList yes = {QStringLiteral("S"), QStringLiteral("SI"), QStringLiteral("SÌ"),
                                    QStringLiteral("T"), QStringLiteral("Y"), QStringLiteral("YES"),
                                    QStringLiteral("TRUE"), QStringLiteral("VERO"), QStringLiteral("1"),
                                    QStringLiteral("-1")};
    static const QStringList no = {QStringLiteral("N"), QStringLiteral("NO"), QStringLiteral("F"),
                                   QStringLiteral("FALSE"), QStringLiteral("FALSO"), QStringLiteral("0")};
    if (yes.contains(t))
        return true;
    if (no.contains(t))
        return false;
    return std::nullopt;
}

// ok is set to false only for Binary sources and for Number sources whose text is not canonical.
// In that case the raw text is returned for the refusal message.
QString textOf(const QVariant& v, SourceField::Kind kind, bool* ok)
{
    *ok = true;
    switch (kind) {
    case SourceField::Kind::Text: return v.toString().trimmed();
    case SourceField::Kind::Integer: return QString::number(v.toLongLong());
    case SourceField::Kind::Number: {
        const auto d = Decimal::parseCanonical(v.toString().trimmed());
        if (!d) {
            *ok = false;
            return v.toString();
        }
        return italianNumber(*d);
    }
    case SourceField::Kind::Date:
        // A date-time source keeps its time of day. A plain date is written without one.
        return v.typeId() == QMetaType::QDateTime
            ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
            : v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case SourceField::Kind::Logical: return v.toBool() ? QStringLiteral("S") : QStringLiteral("N");
    case SourceField::Kind::Binary: *ok = false; return {};
    }
    return {};
}

} // namespace

QList<DestinationField> destinationFields(Database& db, const QString& table)
{
    QList<DestinationField> out;
    // The name is resolved through the database. An unknown table yields an empty list, and
    // callers treat that as a missing table.
    const QString real = db.tableName(table);
    if (real.isEmpty())
        return out;
    for (const QString& c : db.columns(real)) {
        DestinationField f;
        f.name = c;
        f.kind = kindOfDeclared(db.columnType(real, c), &f.size);
        out << f;
    }
    return out;
}

ConvertedValue convertValue(const QVariant& value, SourceField::Kind kind, const DestinationField& dest)
{
    using K = DestinationField::Kind;
    // Only a Text source counts a blank string as missing. A blank value of another source kind
    // goes on to conversion and may be refused.
    const bool missing = !value.isValid() || value.isNull()
        || (kind == SourceField::Kind::Text && value.toString().trimmed().isEmpty());
    if (missing) {
        switch (dest.kind) {
        // Text fields get an empty string instead of NULL, and yes/no fields get 0. Every other
        // kind binds NULL.
        case K::Text: case K::LongText: return {QString(""), {}};
        case K::Logical: return {0, {}};
        default: return {QVariant(), {}};
        }
    }

    switch (dest.kind) {
    case K::Text:
    case K::LongText: {
        bool ok = false;
        const QString t = textOf(value, kind, &ok);
        if (!ok)
            return refuse(dest, kind == SourceField::Kind::Binary
                                    ? QStringLiteral("un dato binario non va in un campo di testo")
                                    : QStringLiteral("«%1» non è un numero leggibile").arg(shown(value.toString())));
        // The size limit applies only to Text fields whose declared size is known (above 0).
        // LongText is never refused for length.
        if (dest.kind == K::Text && dest.size > 0 && t.size() > dest.size)
            return refuse(dest, QStringLiteral("«%1» supera i %2 caratteri del campo").arg(shown(t)).arg(dest.size));
        return {t, {}};
    }
    case K::SmallInteger:
    case K::Integer: {
        std::optional<Decimal> d;
        // Date and Binary sources leave d empty and are refused below. A yes/no source stores 1 or
        // 0.
        if (kind == SourceField::Kind::Logical)
            d = Decimal(value.toBool() ? 1 : 0);
        else if (kind != SourceField::Kind::Date && kind != SourceField::Kind::Binary)
            d = numberOf(value, kind);
        // The range is asymmetric: a SmallInteger takes -32768 to 32767. A value such as 12.5 is
        // refused because rounding it to 0 decimals changes it.
        const qint64 limit = dest.kind == K::SmallInteger ? 32767 : 2147483647;
        if (!d || d->rounded(0) != *d || *d > Decimal(limit) || *d < Decimal(-limit - 1))
            return refuse(dest, QStringLiteral("«%1» non è un numero intero tra %2 e %3")
                                    .arg(shown(value.toString())).arg(-limit - 1).arg(limit));
        return {QVariant(qint64(d->toInt64())), {}};
    }
    case K::Logical: {
        std::optional<bool> b;
        if (kind == SourceField::Kind::Logical)
            b = value.toBool();
        else if (kind == SourceField::Kind::Integer || kind == SourceField::Kind::Number) {
            // Any number other than zero means yes, so 2 and -1 both store 1.
            if (const auto d = numberOf(value, kind))
                b = !d->isZero();
        } else if (kind == SourceField::Kind::Text)
            b = logicalOfText(value.toString());
        if (!b)
            return refuse(dest, QStringLiteral("«%1» non è un valore Sì/No").arg(shown(value.toString())));
        return {*b ? 1 : 0, {}};
    }
    case K::Date: {
        if (kind == SourceField::Kind::Date) {
            // A date-time source is stored with its time as ISO text. A plain date is stored as
            // yyyy-MM-dd.
            if (value.typeId() == QMetaType::QDateTime)
                return {value.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")), {}};
            return {value.toDate().toString(Qt::ISODate), {}};
        }
        if (kind == SourceField::Kind::Text) {
            if (const auto d = dateOfText(value.toString()))
                return {d->toString(Qt::ISODate), {}};
        }
        return refuse(dest, QStringLiteral("«%1» non è una data").arg(shown(value.toString())));
    }
    case K::DecimalText: {
        std::optional<Decimal> d;
        // Only numeric and text sources can give a decimal. Dates, yes/no values and binary data
        // are refused.
        if (kind == SourceField::Kind::Integer || kind == SourceField::Kind::Number || kind == SourceField::Kind::Text)
            d = numberOf(value, kind);
        if (!d)
            return refuse(dest, QStringLiteral("«%1» non è un numero").arg(shown(value.toString())));
        return {italianNumber(*d), {}};
    }
    case K::Blob: {
        // Pictures are accepted only from binary sources, and only when an image signature is
        // found inside the bytes.
        if (kind != SourceField::Kind::Binary)
            return refuse(dest, QStringLiteral("il valore non è un'immagine"));
        const QByteArray bytes = pictureBytes(value.toByteArray());
        if (bytes.isEmpty())
            return refuse(dest, QStringLiteral("l'oggetto non contiene un'immagine leggibile"));
        return {bytes, {}};
    }
    }
    return {QVariant(), {}};
}

QByteArray pictureBytes(const QByteArray& stored)
{
    // best holds the lowest offset found so far, and the earliest signature wins whichever of the
    // listed signatures it is.
    qsizetype best = -1;
    for (const QByteArray& sig : {QByteArray("\xFF\xD8\xFF", 3), QByteArray("\x89PNG\r\n\x1A\n", 8),
                                  QByteArray("GIF87a"), QByteArray("GIF89a"), QByteArray("BM")}) {
        const qsizetype at = stored.indexOf(sig);
        if (at >= 0 && (best < 0 || at < best)) {
            // "BM" is short enough to appear by chance: take it only where its declared file
            // size fits in what follows.
            if (sig == "BM") {
                // A bitmap needs at least 14 bytes from its signature on before its size field can
                // be read.
                if (stored.size() - at < 14)
                    continue;
                const auto* p = reinterpret_cast<const uchar*>(stored.constData() + at + 2);
                // The four bytes after the signature are read as a little-endian size. For
                // example, a signature at offset 10 in 100 bytes with size 60 returns bytes 10 to
                // 69, while a size of 95 exceeds the 90 bytes left and is skipped.
                const quint32 size = p[0] | (p[1] << 8) | (p[2] << 16) | (quint32(p[3]) << 24);
                if (size < 14 || size > quint32(stored.size() - at))
                    continue;
                // The bitmap signature is last in the list, so reaching this point means it comes
                // before every other signature found. It is cut to its declared size instead of
                // running to the end.
                return stored.mid(at, size);
            }
            best = at;
        }
    }
    // For other signatures, everything from the earliest signature to the end of the data is
    // returned.
    return best < 0 ? QByteArray() : stored.mid(best);
}

QString codeKey(const QString& code)
{
    QString k = code.trimmed();
    for (QChar& c : k) {
        // Only ASCII A-Z are lowered, so " Ab1 " gives "ab1" while accented letters keep their
        // case.
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + 32);
    }
    return k;
}

bool hasUniqueCode(const QString& table)
{
    // The match is case-insensitive on exactly these two table names.
    return table.compare(QLatin1String("CLIENTI"), Qt::CaseInsensitive) == 0
        || table.compare(QLatin1String("ARTICOLI_EURO"), Qt::CaseInsensitive) == 0;
}

} // namespace qv
