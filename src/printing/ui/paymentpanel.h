#pragma once
// The payment panel of the print window ("PICTura"): how an invoice, tax receipt or deferred
// invoice is paid. Either one of six options (cash; POS and credit card on the date picked beside
// them; 30, 60 or 90 days from the document date) or 1 to 6 monthly instalments counted from the
// "Personalizza" date. The two exclude each other: choosing an option empties the instalment
// boxes, typing in "Numero Rate" unchecks the options. The boxes always show pagamento(), which
// the rules of printing/payment.h compute; the panel keeps no rule of its own.
//
//   panel->prepara(totale, dataDocumento, QDate::currentDate());
//   connect(panel, &PaymentPanel::sceltaCambiata, this, [=] { stampa->setEnabled(...); });
//   if (auto p = panel->pagamento()) request.payment = *p;

#include "platform/decimal.h"
#include "printing/payment.h"

#include <QDate>
#include <QWidget>

#include <memory>
#include <optional>

class QButtonGroup;

namespace Ui {
class PaymentPanel;
}

namespace qv {

class PaymentPanel : public QWidget {
    Q_OBJECT
public:
    explicit PaymentPanel(QWidget* parent = nullptr);
    ~PaymentPanel() override;

    // A new document to pay: the three date pickers to today, its total shown in "Importo
    // Fattura/Rf", the date the 30/60/90-day options count from; nothing chosen, and nothing of
    // the document before is left in any box.
    void prepara(const Decimal& total, const QDate& documentDate, const QDate& today);

    // Exactly what the panel shows: an option, or 1 to 6 instalments; nullopt until one is
    // chosen, and while "Numero Rate" holds anything but a digit from 1 to 6.
    std::optional<Payment> pagamento() const;

signals:
    // pagamento() changed: an option chosen, the instalments typed, or a date it uses moved.
    void sceltaCambiata();

private:
    void opzioneScelta();
    void rateDigitate();
    void aggiorna();
    void mostra(const std::optional<Payment>& p);
    void deselezionaOpzioni();

    std::unique_ptr<Ui::PaymentPanel> ui;
    QButtonGroup* m_opzioni = nullptr;
    Decimal m_totale;
    QDate m_dataDocumento;
    std::optional<Payment> m_mostrato;
    bool m_inPreparazione = false;
};

} // namespace qv
