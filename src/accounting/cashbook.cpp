/*
 * Turns the boxes of a cash-book entry into a typed CashEntry or a refusal naming the box to fix,
 * and renders PRIMA_NOTA's stored dates and amounts for display. checkCashEntry uses
 * storedAmountText for the stored length limit, cashBookGridRows uses storedDateText for its two
 * date columns, and emptyListQuestion reads a refusal from checkCashEntry.
 */
#include "accounting/cashbook.h"

#include "frame/editing/fieldvalue.h"

namespace qv {

namespace {

constexpr int kCausaleWidth = 50;
constexpr int kDocNumberDigits = 5;

bool blank(const QString& s)
{
    return s.trimmed().isEmpty();
}

} // namespace

QString storedDateText(const QString& stored)
{
    const auto digit = [&](int i) { return stored.at(i).unicode() >= '0' && stored.at(i).unicode() <= '9'; };
    // Only the fixed yyyy-MM-dd shape with ten ASCII digits is rearranged by hand; anything after
    // position 9, such as a time, is ignored.
    if (stored.size() >= 10 && stored.at(4) == u'-' && stored.at(7) == u'-' && digit(0) && digit(1) && digit(2)
        && digit(3) && digit(5) && digit(6) && digit(8) && digit(9)) {
        // Starting from ten slashes leaves positions 2 and 5 as separators: "2026-03-14" gives day
        // 14, month 03 and year 2026 as "14/03/2026".
        QString out(10, u'/');
        out[0] = stored.at(8);
        out[1] = stored.at(9);
        out[3] = stored.at(5);
        out[4] = stored.at(6);
        for (int i = 0; i < 4; ++i)
            out[6 + i] = stored.at(i);
        return out;
    }
    // An empty text is passed as a null QVariant rather than as an empty string.
    return fieldText(stored.isEmpty() ? QVariant() : QVariant(stored), FieldKind::Date);
}

QString storedAmountText(const Decimal& amount)
{
    // At least two decimals, more when the amount carries more: scale 0 prints two, scale 3 prints
    // three.
    return amount.toItalian(std::max(2, amount.scale()));
}

QString CashEntry::amountText() const
{
    return storedAmountText(amount);
}

std::variant<CashEntry, CashRefusal> checkCashEntry(const CashEntryForm& f)
{
    const auto incomplete = [](CashField field) {
        return CashRefusal{QString::fromUtf8(kMsgNotaIncompleta), MsgIcon::Information, field};
    };
    // Blank boxes are checked first, in CashField order, so the first missing box is named before
    // any value is parsed.
    if (blank(f.date))
        return incomplete(CashField::Data);
    if (blank(f.accountCode) || blank(f.accountName))
        return incomplete(CashField::Conto);
    if (blank(f.reasonCode) || blank(f.reason))
        return incomplete(CashField::Causale);
    if (blank(f.movementType))
        return incomplete(CashField::TipoMovimento);
    if (blank(f.docNumber))
        return incomplete(CashField::NumeroDocumento);
    if (blank(f.docDate))
        return incomplete(CashField::DataDocumento);
    if (blank(f.amount))
        return incomplete(CashField::Importo);

    CashEntry e;
    e.date = parseUserDate(f.date.trimmed());
    if (!e.date.isValid())
        return CashRefusal{QStringLiteral("Data non valida: ") + f.date, MsgIcon::Warning, CashField::Data};
    e.docDate = parseUserDate(f.docDate.trimmed());
    if (!e.docDate.isValid())
        return CashRefusal{QStringLiteral("Data non valida: ") + f.docDate, MsgIcon::Warning, CashField::DataDocumento};
    const std::optional<MovementType> type = movementOf(f.movementType);
    // A filled type box that is neither word counts as incomplete, with the information icon, not
    // as invalid.
    if (!type)
        return incomplete(CashField::TipoMovimento);
    e.type = *type;

    const QString number = f.docNumber.trimmed();
    // Empty cannot reach here; the loop also rejects non-ASCII digits that isDigit accepts, so
    // "00042" passes as 42 while six digits fail.
    bool numberOk = number.size() <= kDocNumberDigits;
    for (QChar c : number)
        numberOk = numberOk && c.isDigit() && c.unicode() < 128;
    if (!numberOk)
        return CashRefusal{QString::fromUtf8(kMsgNumeroDocumentoNonValido) + f.docNumber, MsgIcon::Warning,
                           CashField::NumeroDocumento};
    e.docNumber = number.toLongLong();

    bool tooLarge = false;
    const std::optional<Decimal> amount = Decimal::parse(f.amount, &tooLarge);
    // An amount too large for Decimal gets the error icon and no echo of the text; any other
    // unreadable amount gets a warning quoting the trimmed text.
    if (!amount)
        return CashRefusal{tooLarge ? QString::fromUtf8(kAmountTooLarge)
                                    : QString::fromUtf8(kMsgImportoNonValido) + f.amount.trimmed(),
                           tooLarge ? MsgIcon::Error : MsgIcon::Warning, CashField::Importo};
    e.amount = *amount;
    // IMPORTO_MOVIMENTO holds 50 characters at most.
    if (storedAmountText(e.amount).size() > 50)
        return CashRefusal{QString::fromUtf8(kAmountTooLarge), MsgIcon::Error, CashField::Importo};

    // Only an accepted entry has its texts trimmed.
    e.accountCode = f.accountCode.trimmed();
    e.accountName = f.accountName.trimmed();
    e.reasonCode = f.reasonCode.trimmed();
    e.reason = f.reason.trimmed();
    return e;
}

std::optional<EmptyListQuestion> emptyListQuestion(const CashRefusal& refusal, size_t accounts, size_t reasons)
{
    Question q;
    q.title = QStringLiteral("Prima Nota");
    // A question is offered only when the refused box's own list is empty; any other refusal gives
    // nullopt.
    if (refusal.field == CashField::Conto && accounts == 0) {
        q.text = QStringLiteral("Non c'è ancora nessun conto: la \"Tabella Conti\" è vuota, e ogni movimento della "
                                "Prima Nota si registra su un conto.\nAprire \"Tabella Conti\" per inserirne uno?");
        return EmptyListQuestion{BookList::Conti, q};
    }
    if (refusal.field == CashField::Causale && reasons == 0) {
        q.text = QStringLiteral("Non c'è ancora nessuna causale: le \"Causali Contabili\" sono vuote, e ogni movimento "
                                "della Prima Nota ne richiede una.\nAprire \"Causali Contabili\" per inserirne una?");
        return EmptyListQuestion{BookList::Causali, q};
    }
    return std::nullopt;
}

bool namesDocument(const CashEntry& e)
{
    // Document number 0, typed as "0" or "00000", names no document, and no USCITA ever does.
    return e.type == MovementType::Entrata && e.docNumber > 0;
}

ChosenReason chooseReason(const Reason& r)
{
    // The type is copied as it is, so an unrecognised stored type leaves it empty.
    return {r.code.trimmed(), r.description.left(kCausaleWidth), r.type};
}

SqlRows cashBookGridRows(Database& db)
{
    SqlRows rows = db.query(QStringLiteral(
        "SELECT DATA, CONTO, CAUSALE, CODICE_CONTO, TIPO_MOVIMENTO, NRO_DOCUMENTO, DATA_DOCUMENTO, IMPORTO_MOVIMENTO"
        " FROM PRIMA_NOTA ORDER BY rowid"));
    // Only DATA and DATA_DOCUMENTO are rewritten in place; the amount keeps its stored text.
    for (QVariantList& r : rows.rows) {
        r[0] = storedDateText(r.value(0).toString());
        r[6] = storedDateText(r.value(6).toString());
    }
    return rows;
}

} // namespace qv
