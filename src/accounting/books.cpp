/*
 * Converts movement types to and from their stored words, checks the editors' boxes before a save,
 * and reads TABELLA_CONTI and CAUSALI either as trimmed, typed lists or as raw grid rows, all in
 * table order.
 */
#include "accounting/books.h"

namespace qv {

QString movementText(MovementType t)
{
    // Any value other than Entrata gives USCITA.
    return QString::fromLatin1(t == MovementType::Entrata ? kEntrata : kUscita);
}

std::optional<MovementType> movementOf(const QString& text)
{
    // Trimming and the case-insensitive compare accept padded or lower-case cells: " entrata "
    // gives Entrata.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String(kEntrata), Qt::CaseInsensitive) == 0)
        return MovementType::Entrata;
    if (t.compare(QLatin1String(kUscita), Qt::CaseInsensitive) == 0)
        return MovementType::Uscita;
    return std::nullopt;
}

namespace {

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

std::optional<BookRefusal> checkAccount(const QString& code, const QString& name)
{
    // The refusal points at the code box whenever the code is blank, even when the name is blank
    // too.
    if (blank(code) || blank(name))
        return BookRefusal{QString::fromUtf8(kMsgContoIncompleto), MsgIcon::Information,
                           blank(code) ? BookField::Codice : BookField::Denominazione};
    return std::nullopt;
}

std::optional<BookRefusal> checkReason(const QString& code, const QString& description, bool typeChosen)
{
    if (blank(code) || blank(description) || !typeChosen) {
        // Empty boxes are reported in the order code, description, movement type; only the first
        // is named.
        const BookField field = blank(code)          ? BookField::Codice
                                : blank(description) ? BookField::Denominazione
                                                     : BookField::TipoMovimento;
        return BookRefusal{QString::fromUtf8(kMsgCausaleIncompleta), MsgIcon::Information, field};
    }
    return std::nullopt;
}

std::vector<Account> readAccounts(Database& db, QString* error)
{
    std::vector<Account> out;
    const SqlRows rows = db.query(QStringLiteral("SELECT CODICE, DENOMINAZIONE FROM TABELLA_CONTI ORDER BY rowid"));
    // A failed query yields an empty list, and the error text is copied only when a pointer was
    // given.
    if (!rows.ok) {
        if (error)
            *error = rows.error;
        return out;
    }
    out.reserve(rows.rows.size());
    for (const QVariantList& r : rows.rows)
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed()});
    return out;
}

std::vector<Reason> readReasons(Database& db, QString* error)
{
    std::vector<Reason> out;
    const SqlRows rows =
        db.query(QStringLiteral("SELECT CODICE, DESCRIZIONE, TIPO_MOVIMENTO FROM CAUSALI ORDER BY rowid"));
    if (!rows.ok) {
        if (error)
            *error = rows.error;
        return out;
    }
    out.reserve(rows.rows.size());
    // An unrecognised stored type leaves the reason's type empty instead of dropping the row.
    for (const QVariantList& r : rows.rows)
        out.push_back({r.value(0).toString().trimmed(), r.value(1).toString().trimmed(),
                       movementOf(r.value(2).toString())});
    return out;
}

SqlRows accountGridRows(Database& db)
{
    // Unlike readAccounts, the cells come back untrimmed and unconverted.
    return db.query(QStringLiteral("SELECT CODICE, DENOMINAZIONE FROM TABELLA_CONTI ORDER BY rowid"));
}

SqlRows reasonGridRows(Database& db)
{
    return db.query(QStringLiteral("SELECT CODICE, DESCRIZIONE, TIPO_MOVIMENTO FROM CAUSALI ORDER BY rowid"));
}

QString listItemText(const QString& code, const QString& rest, int width)
{
    // leftJustified pads but never cuts: "AB" at width 10 becomes AB and eight blanks, then the
    // separating blank; a longer code keeps every character and pushes the rest right.
    return code.trimmed().leftJustified(width) + QLatin1Char(' ') + rest;
}

} // namespace qv
