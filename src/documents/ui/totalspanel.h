#pragma once
// The VAT and totals area of the document windows: the four slot rates (iv1 .. iv4, a click
// chooses the slot; the chosen one is red), per slot the rate used (Ix1 .. Ix4), its taxable
// sum and its VAT sum, and the document's taxable total, VAT total and total. It shows what the
// totals engine returned and reports clicks; it computes nothing.

#include "documents/totals.h"

#include <QWidget>

#include <array>

class QLabel;

namespace qv {

class ClickLabel;

class TotalsPanel : public QWidget {
    Q_OBJECT
public:
    explicit TotalsPanel(QWidget* parent = nullptr);

    // The four slot rates as the parameters give them (an empty slot shows nothing).
    void setSlotRates(const SlotRates& rates);
    // Paints the chosen slot red and the others black.
    void setChosenSlot(int slot);
    // Shows the totals; with `shown` false every amount is emptied.
    void showTotals(const Totals& totals, bool shown);
    // The document total as shown (empty when none).
    QString totalText() const;

    ClickLabel* slotLabel(int slot) const { return m_rates[size_t(slot)]; }

signals:
    void slotClicked(int slot);

private:
    std::array<ClickLabel*, kVatSlots> m_rates{};
    std::array<QLabel*, kVatSlots> m_used{};
    std::array<QLabel*, kVatSlots> m_taxable{};
    std::array<QLabel*, kVatSlots> m_vat{};
    QLabel* m_totalTaxable;
    QLabel* m_totalVat;
    QLabel* m_total;
};

} // namespace qv
