#include "documents/ui/totalspanel.h"

#include "frame/ui/clicklabel.h"
#include "platform/numberformats.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

namespace qv {

namespace {

QLabel* amountLabel(const QString& name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

TotalsPanel::TotalsPanel(QWidget* parent)
    : QWidget(parent)
{
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(3);

    auto* aliquote = new QLabel(QStringLiteral("Aliquote Iva"), this);
    aliquote->setObjectName(QStringLiteral("lblAliquote"));
    g->addWidget(aliquote, 0, 0);
    auto* rates = new QHBoxLayout;
    for (int k = 0; k < kVatSlots; ++k) {
        auto* l = new ClickLabel(QString(), this);
        l->setObjectName(QStringLiteral("iv%1").arg(k + 1));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumWidth(36);
        l->setFrameShape(QFrame::StyledPanel);
        l->setCursor(Qt::PointingHandCursor);
        l->setToolTip(QStringLiteral("Aliquota per le nuove righe"));
        connect(l, &ClickLabel::clicked, this, [this, k] { emit slotClicked(k); });
        rates->addWidget(l);
        m_rates[size_t(k)] = l;
    }
    rates->addStretch();
    g->addLayout(rates, 0, 1, 1, 2);

    g->addWidget(caption(QStringLiteral("Iva%"), this), 1, 0);
    g->addWidget(caption(QStringLiteral("Imponibile"), this), 1, 1);
    g->addWidget(caption(QStringLiteral("Imposta"), this), 1, 2);
    const std::array<QString, kVatSlots> taxableNames{QStringLiteral("t_imponibile1"), QStringLiteral("T_IMPONIBILE2"),
                                                     QStringLiteral("T_IMPONIBILE3"), QStringLiteral("T_IMPONIBILE4")};
    for (int k = 0; k < kVatSlots; ++k) {
        m_used[size_t(k)] = amountLabel(QStringLiteral("Ix%1").arg(k + 1), this);
        m_used[size_t(k)]->setMinimumWidth(40);
        m_taxable[size_t(k)] = amountLabel(taxableNames[size_t(k)], this);
        m_vat[size_t(k)] = amountLabel(QStringLiteral("t_imposta%1").arg(k + 1), this);
        g->addWidget(m_used[size_t(k)], 2 + k, 0);
        g->addWidget(m_taxable[size_t(k)], 2 + k, 1);
        g->addWidget(m_vat[size_t(k)], 2 + k, 2);
    }
    m_totalTaxable = amountLabel(QStringLiteral("totalimpo"), this);
    m_totalVat = amountLabel(QStringLiteral("impostatotale"), this);
    m_total = amountLabel(QStringLiteral("t_documento"), this);
    QFont bold = m_total->font();
    bold.setBold(true);
    m_total->setFont(bold);
    g->addWidget(caption(QStringLiteral("Tot.Imponibile"), this), 6, 0, 1, 2);
    g->addWidget(m_totalTaxable, 6, 2);
    g->addWidget(caption(QStringLiteral("Tot.Imposta"), this), 7, 0, 1, 2);
    g->addWidget(m_totalVat, 7, 2);
    g->addWidget(caption(QStringLiteral("Tot.Documento"), this), 8, 0, 1, 2);
    g->addWidget(m_total, 8, 2);
    setChosenSlot(0);
}

void TotalsPanel::setSlotRates(const SlotRates& rates)
{
    for (int k = 0; k < kVatSlots; ++k)
        m_rates[size_t(k)]->setText(rates[size_t(k)] ? formatRate(*rates[size_t(k)]) : QString());
}

void TotalsPanel::setChosenSlot(int slot)
{
    // The window's theme colours its labels through a style sheet: the rate's own sheet wins.
    for (int k = 0; k < kVatSlots; ++k) {
        const bool chosen = k == slot;
        m_rates[size_t(k)]->setCaptionColor(chosen ? QColor(Qt::red) : QColor(Qt::black));
        m_rates[size_t(k)]->setStyleSheet(chosen ? QStringLiteral("color: red; font-weight: bold;")
                                                 : QStringLiteral("color: black;"));
    }
}

void TotalsPanel::showTotals(const Totals& totals, bool shown)
{
    const bool show = shown && totals.ok();
    for (int k = 0; k < kVatSlots; ++k) {
        const SlotTotals& s = totals.vatSlots[size_t(k)];
        const bool used = show && s.used;
        m_used[size_t(k)]->setText(used ? formatRate(s.rate) : QString());
        m_taxable[size_t(k)]->setText(used ? formatA(s.taxable) : QString());
        m_vat[size_t(k)]->setText(used ? formatA(s.vat) : QString());
    }
    m_totalTaxable->setText(show ? totals.taxableText() : QString());
    m_totalVat->setText(show ? totals.vatText() : QString());
    m_total->setText(show ? totals.totalText() : QString());
}

QString TotalsPanel::totalText() const
{
    return m_total->text();
}

} // namespace qv
