#pragma once
// How an issued invoice, tax receipt or deferred invoice is paid: one of six options (cash, POS,
// credit card, 30, 60 or 90 days from the invoice) or 1 to 6 monthly instalments. A Payment is
// exactly what the payment panel shows and what issuing stores: the payment text (PAGAMENTO),
// the amount of one instalment (RATA) and the six due dates (SCAD1 ... SCAD6). A due date the
// choice does not fill is stored empty, so that no date of another option or of an earlier
// choice is left behind.
//
//   Payment p = optionPayment(PaymentOption::Giorni30, invoiceDate, today);
//   auto r = instalmentPayment(3, total, startDate);     // nullopt outside 1..6

#include "platform/decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace qv {

enum class PaymentOption { Contanti, Pos, CartaCredito, Giorni30, Giorni60, Giorni90 };

inline constexpr std::array<PaymentOption, 6> kPaymentOptions{
    PaymentOption::Contanti, PaymentOption::Pos,      PaymentOption::CartaCredito,
    PaymentOption::Giorni30, PaymentOption::Giorni60, PaymentOption::Giorni90};

// The stored payment text: "CONTANTI", "POS", "CARTA CRED", "30 gg da f", "60 gg da f", "90 gg da f".
QString paymentCode(PaymentOption o);
// The caption of the option in the panel: "Contanti", "POS", "Carta di credito", "30 gg da Fattura" ...
QString paymentCaption(PaymentOption o);

// The most instalments a document can be paid in.
inline constexpr int kMaxInstalments = 6;

struct Payment {
    std::optional<PaymentOption> option;   // option mode; empty in instalment mode
    int instalments = 0;                   // instalment mode: 1..6; 0 in option mode
    QString code;                          // PAGAMENTO
    QString instalmentText;                // RATA: one instalment in format A; empty in option mode
    std::array<QDate, kMaxInstalments> dueDates;   // SCAD1..SCAD6; a null date is stored empty

    bool operator==(const Payment&) const = default;
};

// An option chosen. The 30/60/90-day options fall due one, two or three calendar months after
// the document date (31/01 + one month is the last day of February) in SCAD1, SCAD2 or SCAD3;
// POS and credit card on the date picked beside them, in SCAD1; cash has no due date.
Payment optionPayment(PaymentOption o, const QDate& documentDate, const QDate& pickedDate);

// n instalments of the document total: one instalment is total / n rounded to the cent (a tie to
// the even cent), shown and stored as RATA; the k-th falls due k calendar months after `start`
// (each counted from `start`, so 31/01 gives 28/02, 31/03, 30/04). nullopt unless n is 1..6.
// The payment text is "1 RATA" or "n RATE" (a cash or card text would tell what did not happen).
std::optional<Payment> instalmentPayment(int n, const Decimal& total, const QDate& start);

// The instalment amounts that add up to the total: every instalment is the rounded amount
// shown, and the last one takes what the rounding left over (100,00 in 3: 33,33 33,33 33,34).
std::vector<Decimal> instalmentAmounts(int n, const Decimal& total);

// The number of instalments as typed in the panel's box: one digit 1..6 (blanks around allowed);
// nullopt for anything else (7 to 9, 0, letters, empty).
std::optional<int> parseInstalments(const QString& typed);

// The payment lines printed under the date, one per line: "Pagamento contanti", "Pagamento POS
// al 15/01/2026", ..., and for instalments "Pagamento in 3 rate ", "Importo rata Euro 33,33",
// then the dates joined by " - " (three on a line). Dates as dd/MM/yyyy.
QStringList paymentLines(const Payment& p);

} // namespace qv
