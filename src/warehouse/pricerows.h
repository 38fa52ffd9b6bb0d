#pragma once
// The five price rows of an article and how they follow each other key by key: the taxable
// price from the cost through a mark-up and a discount, or back from a rounded total; the VAT
// of the row, its total and its selling price; what a change of the cost and a choice of the
// VAT rate do to every row.
//
// Everything works on the texts of the boxes (PriceSheet), computes with exact decimals and
// writes the results back in the program's formats. The articles window calls these functions
// from its key and focus events while it is adding or modifying (mode "X"); only
// showLeadingZeros() also runs while browsing. A message to show and where the focus must move
// come back in the result.

#include "platform/decimal.h"
#include "warehouse/notice.h"

#include <QString>
#include <array>

namespace qv {

inline constexpr int kPriceRows = 5;   // row 0 is "L1", row 4 is "L5"

struct PriceRow {
    QString ricarico;        // RICARICOn, mark-up percent
    QString sconto;          // SCONTOn, discount percent
    QString imponibile;      // IMPONIBILEn, taxable selling price
    QString importoIva;      // IMPORTO_IVAn
    QString totaleIvato;     // TOTALE_IVATOn
    QString arrotondamento;  // ARROTONDAMENTOn, rounded total wanted ("0" when none)
    QString prezzoVendita;   // PREZZO_VENDITAn, equal to the total
};

struct PriceSheet {
    QString costo;      // COSTO_ARTICOLO as typed
    QString aliquota;   // ALIQUOTA_IVA, one rate for every row
    std::array<PriceRow, kPriceRows> righe;
};

// The stored field of a row: priceField("RICARICO", 0) is "RICARICO", priceField("SCONTO", 3)
// is "SCONTO3".
QString priceField(const char* base, int row);

enum class PriceFocus { None, Costo };

// What a step asks of the window beyond the new texts of the sheet.
struct PriceStep {
    Notice notice;          // the message the window shows
    PriceFocus focus = PriceFocus::None;
    bool stopped = false;   // the step showed its message and changed nothing else
};

// An amount of the price boxes or of a stock field (cost, rounded total, quantities), read by
// readStoredDecimalOrZero: empty or unreadable text is 0, a number beyond the range throws.
Decimal readAmount(const QString& text);
// The rate the rows are computed with: ALIQUOTA_IVA as a whole number, 0 unless positive.
Decimal vatRateOf(const QString& aliquota);

// The taxable price of a mark-up and a discount as a key in the mark-up computes it:
// P = C + C x R / 100 rounded to 6 decimals, then T = P - P x S / 100 exactly.
Decimal taxableFromMarkup(const Decimal& cost, const Decimal& markup, const Decimal& discount);
// The same price as a key in the discount computes it: P and T each rounded to 6 decimals.
// (Cost 537,6558, mark-up 49, discount 58: T is 336,46499964 from the mark-up, written 336,46,
// and 336,465 from the discount, written 336,47.)
Decimal taxableFromDiscount(const Decimal& cost, const Decimal& markup, const Decimal& discount);
// The taxable price whose total at the rate comes close to a rounded total:
// A / (rate + 100) x 100, rounded to 6 decimals.
Decimal taxableFromRoundedTotal(const Decimal& roundedTotal, const Decimal& rate);

// A key released in RICARICOn (not Shift). A mark-up of 0 or none gives "Digitare il Costo
// articolo " + cost, empties the cost, puts "0" in the row's discount and sends the focus to
// the cost (stopped). Otherwise IMPONIBILEn is the taxable price and the row is computed.
PriceStep markupKeyed(PriceSheet& sheet, int row);
// A key released in SCONTOn (not Shift): the same taxable price, without the zero check.
PriceStep discountKeyed(PriceSheet& sheet, int row);
// A key released in ARROTONDAMENTOn (not Shift): the taxable price from the rounded total.
PriceStep roundedTotalKeyed(PriceSheet& sheet, int row);

// IMPONIBILEn changed: its VAT (calcolaIva), total and selling price, then the leading zeros.
// An empty taxable price computes nothing.
void computeRow(PriceSheet& sheet, int row);
// A "0" in front of an IMPORTO_IVAn, TOTALE_IVATOn or PREZZO_VENDITAn that begins with ","
// (also while browsing, whenever IMPONIBILEn changes).
void showLeadingZeros(PriceRow& row);

// A key released in COSTO_ARTICOLO. Every mark-up and discount is emptied and every VAT,
// total, price and rounded total becomes "0"; with Shift nothing more. Then IMPONIBILE (row 0)
// is emptied; a cost above 999999 gives "Importo troppo alto" (error icon), empties the cost
// and keeps the focus there (stopped); otherwise a cost that is not empty becomes every row's
// taxable price, written by formatCostAsTaxable(), and every row is computed (cost plus VAT).
PriceStep costKeyed(PriceSheet& sheet, bool shift = false);

// A click on "Aliq. 1".."Aliq. 4" while adding or modifying: the parameter rate becomes
// ALIQUOTA_IVA; with a cost present, the message "Per il corretto aggiornamento dell'Iva è
// necessario digitare il Costo articolo (" + cost + ")" (information icon), the cost is emptied and gets
// the focus, so that typing it again recomputes every row.
PriceStep vatRateChosen(PriceSheet& sheet, const QString& rate);

// Leaving RICARICOn or SCONTOn empty writes "0" into it.
void markupOrDiscountLeft(QString& box);
// Entering RICARICOn while the cost is empty sends the focus back to the cost.
PriceFocus markupEntered(const PriceSheet& sheet);
// Every empty mark-up and discount becomes "0" (first step of "Salva").
void zeroEmptyMarkups(PriceSheet& sheet);
// Every empty rounded total takes the row's total (after "+/Mag" stored the stock record).
void fillEmptyRoundedTotals(PriceSheet& sheet);

inline constexpr const char* kMsgDigitareCosto = "Digitare il Costo articolo ";
inline constexpr const char* kMsgAggiornamentoIva =
    "Per il corretto aggiornamento dell'Iva è necessario digitare il Costo articolo ";

} // namespace qv
