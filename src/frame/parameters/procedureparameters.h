#pragma once
// The procedure parameters: the single record of PREFERENZE_EURO (hourly labour rate, four VAT
// rates, labour code, customer discounts, automatic stock unloading, theme colours) and the
// rules of their window: the required fields of "Applica", the cut of the hourly rate, the
// colours offered and the defaults.

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace qv {

class Database;
class RecordSet;

// The theme defaults: light grey fields with black text and black labels. The window starts
// from them every time it opens, and "Colori predefiniti" returns to them.
QColor defaultTextColor();
QColor defaultFieldColor();
QColor defaultLabelColor();

// The colour chosen in each group and not yet stored. An empty colour keeps the stored one.
struct PendingColors {
    std::optional<QColor> testo;
    std::optional<QColor> campo;
    std::optional<QColor> label;

    static PendingColors defaults();
};

// A swatch of a colour group: the label that offers the colour and the colour.
struct Swatch {
    QString name;
    QColor color;
};
QList<Swatch> textSwatches();   // collor(1)..collor(7)
QList<Swatch> fieldSwatches();  // COL_CAMPO(0), COL_CAMPO(8)..COL_CAMPO(13)
QList<Swatch> labelSwatches();  // etiC(0), etiC(8)..etiC(13)

// The hourly rate as typed: everything after the second digit that follows the comma is cut
// ("12,345" -> "12,34"); a text without a comma is left alone.
QString cutHourlyRate(const QString& text);

// The parameters as the window shows them, one text per box.
struct ProcedureParameters {
    QString tariffaOraria;     // TARIFFA_ORARIA, Italian decimal text
    QString iva1;              // ALIQUOTA_IVA
    QString iva2, iva3, iva4;  // IVA2..IVA4
    QString codiceManodopera;  // CODICE_MANODOPERA
    QString sconto1, sconto2, sconto3;
    bool flagScarico = false;  // FLAG_SCARICO
    bool aliquotaArticolo = false;  // ALIQUOTA_ARTICOLO
};

// The box a required-field message sends the focus to.
enum class ParametersField { None, TariffaOraria, Iva1, CodiceManodopera };

struct ParametersCheck {
    ParametersField field = ParametersField::None;
    QString message;
    bool ok() const { return field == ParametersField::None; }
};

// The checks of "Applica", in their order: hourly rate, VAT rate 1, then the empty VAT rates
// 2 to 4 become "0" (in p, so the window shows it), then the labour code. The first missing
// field stops the checks with its message.
ParametersCheck checkParameters(ProcedureParameters& p);

// The parameters of the data source's current record (or of its edit buffer).
ProcedureParameters readParameters(const RecordSet& rs);

// Writes the parameters and the pending colours into the data source's edit buffer (the data
// source must be adding or editing) and stores the record. A colour left empty keeps the value
// already in the record; FLAG_ARTICOLI, which belongs to the articles window, is not touched.
// False, with the edit buffer kept, when the store fails; *error then holds the reason.
bool storeParameters(RecordSet& rs, const ProcedureParameters& p, const PendingColors& colors,
                     QString* error = nullptr);

// Opens the data source on PREFERENZE_EURO ready for the window: a new record when the table
// is empty, otherwise its first record in edit mode.
bool openParametersForEditing(RecordSet& rs);

// The stored theme colours of the first record, each only when its field is not empty.
struct StoredColors {
    std::optional<QColor> testo, campo, label;
};
StoredColors readStoredColors(Database& db);

} // namespace qv
