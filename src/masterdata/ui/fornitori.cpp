#include "masterdata/ui/fornitori.h"

#include "ui_fornitori.h"

#include "masterdata/registry/registryrules.h"
#include "masterdata/suppliers/suppliers.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QEvent>
#include <QLineEdit>

namespace qv {

RegistryConfig fornitoriConfig()
{
    RegistryConfig c;
    c.windowName = QStringLiteral("fornitori");
    c.caption = QStringLiteral("Fornitori");
    c.heading = QStringLiteral("Anagrafica Fornitori");
    c.table = QStringLiteral("FORNITORI");
    c.tipoAnagrafica = QStringLiteral("F");
    c.listHeading = QStringLiteral("**** Elenco Fornitori ****");
    c.nameLength = 40;
    c.faxLength = 48;
    c.surnameBox = QStringLiteral("COGNOME");
    c.nameBox = QStringLiteral("NOME");
    return c;
}

Fornitori::Fornitori(QWidget* parent)
    : RegistryWindow(fornitoriConfig(), parent)
    , m_cal(std::make_unique<Ui::FornitoriCalendario>())
{
    auto* holder = new QGroupBox(this);
    m_cal->setupUi(holder);
    setExtras(holder);

    const auto& calendar = suppliers::calendarSlots();
    for (size_t i = 0; i < calendar.size(); ++i) {
        m_pickers[i] = holder->findChild<QDateEdit*>(QString::fromLatin1(calendar[i].picker));
        auto* amount = holder->findChild<QLineEdit*>(QString::fromLatin1(calendar[i].amountBox));
        bindField(amount, QString::fromLatin1(calendar[i].amountField));
        amount->installEventFilter(this);
        m_pickers[i]->setDate(QDate::currentDate());
    }
    bindFields({{"g", "GIORNO"}, {"CP", "IMPORTO_MENSILE"}, {"pm", "CADENZA_MENSILE"}});

    // The day of the monthly payment: 0 or more than 31 empties the box at once.
    connect(m_cal->g, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!registry::monthDayAccepted(t))
            m_cal->g->clear();
    });
    finishSetup();
}

Fornitori::~Fornitori() = default;

QDateEdit* Fornitori::picker(int slot) const
{
    return slot >= 0 && slot < int(m_pickers.size()) ? m_pickers[size_t(slot)] : nullptr;
}

void Fornitori::statoExtras(bool editing, bool nuovo)
{
    Q_UNUSED(nuovo);
    for (QDateEdit* p : m_pickers)
        p->setReadOnly(!editing);
}

void Fornitori::recordMostrato()
{
    RegistryWindow::recordMostrato();
    const RecordSet& ds = motoreDb();
    const bool nuovo = ds.editMode() == RecordSet::EditMode::AddNew;
    const bool current = ds.editMode() != RecordSet::EditMode::None || (!ds.bof() && !ds.eof());
    const QDate today = QDate::currentDate();
    const auto& calendar = suppliers::calendarSlots();
    for (size_t i = 0; i < calendar.size(); ++i) {
        const QString field = QString::fromLatin1(calendar[i].dateField);
        const QVariant stored = current && ds.hasField(field) ? ds.value(field) : QVariant();
        m_shown[i] = suppliers::dueDateShown(stored, nuovo, today);
        m_pickers[i]->setDate(m_shown[i]);
    }
}

bool Fornitori::scriviCampi(RecordSet& ds)
{
    if (!RegistryWindow::scriviCampi(ds))
        return false;
    const bool nuovo = isNewRecord();
    const auto& calendar = suppliers::calendarSlots();
    for (size_t i = 0; i < calendar.size(); ++i) {
        const QDate now = m_pickers[i]->date();
        if (suppliers::dueDateWritten(nuovo, m_shown[i], now))
            ds.setValue(QString::fromLatin1(calendar[i].dateField), now.toString(Qt::ISODate));
    }
    return true;
}

bool Fornitori::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        const auto& calendar = suppliers::calendarSlots();
        for (size_t i = 0; i < calendar.size(); ++i)
            if (watched->objectName() == QLatin1String(calendar[i].amountBox))
                m_importoCorrente = QString::fromLatin1(calendar[i].amountBox).mid(1).toInt();
    }
    return RegistryWindow::eventFilter(watched, event);
}

} // namespace qv
