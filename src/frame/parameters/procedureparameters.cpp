#include "frame/parameters/procedureparameters.h"

#include "frame/parameters/parametersstore.h"
#include "frame/theme.h"
#include "platform/database.h"
#include "platform/recordset.h"

namespace qv {

QColor defaultTextColor() { return QColor(0, 0, 0); }
QColor defaultFieldColor() { return QColor(192, 192, 192); }
QColor defaultLabelColor() { return QColor(0, 0, 0); }

PendingColors PendingColors::defaults()
{
    return {defaultTextColor(), defaultFieldColor(), defaultLabelColor()};
}

QList<Swatch> textSwatches()
{
    return {
        {QStringLiteral("collor(1)"), QColor(64, 64, 0)},
        {QStringLiteral("collor(2)"), QColor(255, 255, 0)},
        {QStringLiteral("collor(3)"), QColor(0, 255, 0)},
        {QStringLiteral("collor(4)"), QColor(192, 0, 0)},
        {QStringLiteral("collor(5)"), QColor(0, 0, 255)},
        {QStringLiteral("collor(6)"), QColor(255, 255, 255)},
        {QStringLiteral("collor(7)"), QColor(0, 0, 0)},
    };
}

QList<Swatch> fieldSwatches()
{
    return {
        {QStringLiteral("COL_CAMPO(0)"), QColor(255, 255, 255)},
        {QStringLiteral("COL_CAMPO(8)"), QColor(224, 224, 224)},
        {QStringLiteral("COL_CAMPO(9)"), QColor(109, 154, 203)},
        {QStringLiteral("COL_CAMPO(10)"), QColor(0, 0, 128)},
        {QStringLiteral("COL_CAMPO(11)"), QColor(192, 192, 192)},
        {QStringLiteral("COL_CAMPO(12)"), QColor(0, 128, 0)},
        {QStringLiteral("COL_CAMPO(13)"), QColor(177, 97, 180)},
    };
}

QList<Swatch> labelSwatches()
{
    return {
        {QStringLiteral("etiC(0)"), QColor(64, 64, 0)},
        {QStringLiteral("etiC(8)"), QColor(255, 255, 0)},
        {QStringLiteral("etiC(9)"), QColor(0, 255, 0)},
        {QStringLiteral("etiC(10)"), QColor(192, 0, 0)},
        {QStringLiteral("etiC(11)"), QColor(0, 0, 255)},
        {QStringLiteral("etiC(12)"), QColor(255, 255, 255)},
        {QStringLiteral("etiC(13)"), QColor(0, 0, 0)},
    };
}

QString cutHourlyRate(const QString& text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return text;
    return text.left(comma + 3);
}

namespace {

bool isEmpty(const QString& s) { return s.trimmed().isEmpty(); }

// A whole-number box: NULL when empty, else its number.
QVariant wholeNumber(const QString& s)
{
    if (isEmpty(s))
        return QVariant();
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? QVariant(v) : QVariant(s.trimmed());
}

QString boxText(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    return v.toString();
}

} // namespace

ParametersCheck checkParameters(ProcedureParameters& p)
{
    if (isEmpty(p.tariffaOraria))
        return {ParametersField::TariffaOraria, QStringLiteral("Il dato relativo alla Tariffa oraria è obbligatorio")};
    if (isEmpty(p.iva1))
        return {ParametersField::Iva1, QStringLiteral("Il dato relativo all'aliquota Iva 1 è obbligatorio")};
    for (QString* iva : {&p.iva2, &p.iva3, &p.iva4})
        if (isEmpty(*iva))
            *iva = QStringLiteral("0");
    if (isEmpty(p.codiceManodopera))
        return {ParametersField::CodiceManodopera, QStringLiteral("Indicare obbligatoriamente il Codice Manodopera")};
    return {};
}

ProcedureParameters readParameters(const RecordSet& rs)
{
    ProcedureParameters p;
    p.tariffaOraria = boxText(rs.value(QStringLiteral("TARIFFA_ORARIA")));
    p.iva1 = boxText(rs.value(QStringLiteral("ALIQUOTA_IVA")));
    p.iva2 = boxText(rs.value(QStringLiteral("IVA2")));
    p.iva3 = boxText(rs.value(QStringLiteral("IVA3")));
    p.iva4 = boxText(rs.value(QStringLiteral("IVA4")));
    p.codiceManodopera = boxText(rs.value(QStringLiteral("CODICE_MANODOPERA")));
    p.sconto1 = boxText(rs.value(QStringLiteral("SCONTO1")));
    p.sconto2 = boxText(rs.value(QStringLiteral("SCONTO2")));
    p.sconto3 = boxText(rs.value(QStringLiteral("SCONTO3")));
    p.flagScarico = rs.value(QStringLiteral("FLAG_SCARICO")).toInt() != 0;
    p.aliquotaArticolo = rs.value(QStringLiteral("ALIQUOTA_ARTICOLO")).toInt() != 0;
    return p;
}

bool storeParameters(RecordSet& rs, const ProcedureParameters& p, const PendingColors& colors, QString* error)
{
    const auto fail = [&](const QString& e) {
        if (error)
            *error = e;
        return false;
    };
    if (rs.editMode() == RecordSet::EditMode::None)
        return fail(QStringLiteral("Il record non è in modifica"));
    bool ok = rs.setValue(QStringLiteral("TARIFFA_ORARIA"), p.tariffaOraria.trimmed())
        && rs.setValue(QStringLiteral("ALIQUOTA_IVA"), wholeNumber(p.iva1))
        && rs.setValue(QStringLiteral("IVA2"), wholeNumber(p.iva2))
        && rs.setValue(QStringLiteral("IVA3"), wholeNumber(p.iva3))
        && rs.setValue(QStringLiteral("IVA4"), wholeNumber(p.iva4))
        && rs.setValue(QStringLiteral("CODICE_MANODOPERA"), p.codiceManodopera)
        && rs.setValue(QStringLiteral("SCONTO1"), wholeNumber(p.sconto1))
        && rs.setValue(QStringLiteral("SCONTO2"), wholeNumber(p.sconto2))
        && rs.setValue(QStringLiteral("SCONTO3"), wholeNumber(p.sconto3))
        && rs.setValue(QStringLiteral("FLAG_SCARICO"), p.flagScarico)
        && rs.setValue(QStringLiteral("ALIQUOTA_ARTICOLO"), p.aliquotaArticolo);
    if (ok && colors.testo)
        ok = rs.setValue(QStringLiteral("COLORE_TESTO"), longFromColor(*colors.testo));
    if (ok && colors.campo)
        ok = rs.setValue(QStringLiteral("COLORE_CAMPO"), longFromColor(*colors.campo));
    if (ok && colors.label)
        ok = rs.setValue(QStringLiteral("COLORE_LABEL"), longFromColor(*colors.label));
    if (!ok || !rs.update())
        return fail(rs.lastError());
    return true;
}

bool openParametersForEditing(RecordSet& rs)
{
    rs.setRecordSource(QStringLiteral("PREFERENZE_EURO"));
    if (!rs.refresh())
        return false;
    return rs.isEmpty() ? rs.addNew() : rs.edit();
}

StoredColors readStoredColors(Database& db)
{
    return loadParameters(db).colori;
}

} // namespace qv
