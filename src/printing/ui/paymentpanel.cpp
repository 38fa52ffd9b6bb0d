#include "printing/ui/paymentpanel.h"

#include "ui_paymentpanel.h"

#include "frame/ui/keyvalidator.h"
#include "platform/numberformats.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>

#include <array>

namespace qv {

namespace {

QString dateText(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

PaymentPanel::PaymentPanel(QWidget* parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::PaymentPanel>())
{
    ui->setupUi(this);
    KeyValidator::attachAll(this);

    // The button ids are the positions in kPaymentOptions.
    m_opzioni = new QButtonGroup(this);
    const std::array<QRadioButton*, 6> buttons{ui->Option1, ui->Option2, ui->Option3,
                                               ui->Option4, ui->Option5, ui->Option6};
    for (int i = 0; i < int(buttons.size()); ++i)
        m_opzioni->addButton(buttons[size_t(i)], i);

    // The calendars speak Italian and start on Monday, whatever the system's language.
    for (QDateEdit* picker : {ui->DTPicker1, ui->DTPicker2, ui->DTPicker3}) {
        picker->setLocale(QLocale(QLocale::Italian, QLocale::Italy));
        picker->setDate(QDate::currentDate());
    }

    connect(m_opzioni, &QButtonGroup::idToggled, this, [this](int, bool on) {
        if (on)
            opzioneScelta();
    });
    connect(ui->nr, &QLineEdit::textChanged, this, &PaymentPanel::rateDigitate);
    for (QDateEdit* picker : {ui->DTPicker1, ui->DTPicker2, ui->DTPicker3})
        connect(picker, &QDateEdit::dateChanged, this, &PaymentPanel::aggiorna);
}

PaymentPanel::~PaymentPanel() = default;

void PaymentPanel::prepara(const Decimal& total, const QDate& documentDate, const QDate& today)
{
    m_inPreparazione = true;
    m_totale = total;
    m_dataDocumento = documentDate;
    deselezionaOpzioni();
    ui->nr->clear();
    for (QDateEdit* picker : {ui->DTPicker1, ui->DTPicker2, ui->DTPicker3})
        picker->setDate(today);
    ui->importo->setText(formatA(total));
    m_inPreparazione = false;
    aggiorna();
}

std::optional<Payment> PaymentPanel::pagamento() const
{
    const int chosen = m_opzioni->checkedId();
    if (chosen >= 0) {
        const PaymentOption o = kPaymentOptions[size_t(chosen)];
        QDate picked;
        if (o == PaymentOption::Pos)
            picked = ui->DTPicker1->date();
        else if (o == PaymentOption::CartaCredito)
            picked = ui->DTPicker2->date();
        return optionPayment(o, m_dataDocumento, picked);
    }
    if (const std::optional<int> n = parseInstalments(ui->nr->text()))
        return instalmentPayment(*n, m_totale, ui->DTPicker3->date());
    return std::nullopt;
}

void PaymentPanel::opzioneScelta()
{
    if (m_inPreparazione)
        return;
    // An option replaces the instalments: the number typed goes, and with it their boxes.
    m_inPreparazione = true;
    ui->nr->clear();
    m_inPreparazione = false;
    aggiorna();
}

void PaymentPanel::rateDigitate()
{
    if (m_inPreparazione)
        return;
    // Typing a number of instalments, even one that cannot be chosen, drops the option.
    deselezionaOpzioni();
    aggiorna();
}

void PaymentPanel::deselezionaOpzioni()
{
    // An exclusive group keeps one button checked; it lets go of it only while not exclusive.
    m_opzioni->setExclusive(false);
    for (QAbstractButton* b : m_opzioni->buttons())
        b->setChecked(false);
    m_opzioni->setExclusive(true);
}

void PaymentPanel::aggiorna()
{
    if (m_inPreparazione)
        return;
    const std::optional<Payment> p = pagamento();
    mostra(p);
    if (p != m_mostrato) {
        m_mostrato = p;
        emit sceltaCambiata();
    }
}

void PaymentPanel::mostra(const std::optional<Payment>& p)
{
    // The 30/60/90-day options show their due date beside them; POS and card show it in their
    // own picker; instalments show one amount and their dates.
    const std::array<QLineEdit*, 3> optionBoxes{ui->rata1, ui->rata2, ui->rata3};
    const std::array<PaymentOption, 3> dayOptions{PaymentOption::Giorni30, PaymentOption::Giorni60,
                                                  PaymentOption::Giorni90};
    for (size_t k = 0; k < optionBoxes.size(); ++k) {
        const bool shown = p && p->option == dayOptions[k];
        optionBoxes[k]->setText(shown ? dateText(p->dueDates[k]) : QString());
    }

    const int instalments = p ? p->instalments : 0;
    ui->importo_rata->setText(instalments > 0 ? p->instalmentText : QString());
    const std::array<QLineEdit*, kMaxInstalments> dueBoxes{ui->rata_1, ui->rata_2, ui->rata_3,
                                                            ui->rata_4, ui->rata_5, ui->rata_6};
    for (int k = 0; k < kMaxInstalments; ++k)
        dueBoxes[size_t(k)]->setText(k < instalments ? dateText(p->dueDates[size_t(k)]) : QString());
}

} // namespace qv
