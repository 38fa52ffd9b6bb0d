#include "repair/ui/ricezione.h"

#include "ui_ricezione.h"

#include "frame/programstate.h"
#include "masterdata/customers/customername.h"
#include "masterdata/customers/customerstore.h"
#include "masterdata/ui/registrylistprint.h"
#include "platform/database.h"
#include "platform/drawing/pdffile.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "repair/intakestore.h"

#include <QAbstractListModel>
#include <QDate>
#include <QSignalBlocker>

namespace qv {

namespace {

QDate storedDate(const QVariant& v)
{
    const QString t = v.isNull() ? QString() : v.toString().trimmed();
    return t.isEmpty() ? QDate() : QDate::fromString(t.left(10), Qt::ISODate);
}

} // namespace

// "Elenco Clienti": every customer of the archive as a record; a line's text is made only when
// the view draws it, so a list of fifty thousand customers costs its records, not its texts.
class Ricezione::CustomerLines : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    void setCustomers(std::vector<customers::PickedCustomer> list)
    {
        beginResetModel();
        m_customers = std::move(list);
        endResetModel();
    }
    const customers::PickedCustomer* at(int row) const
    {
        return row >= 0 && size_t(row) < m_customers.size() ? &m_customers[size_t(row)] : nullptr;
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(m_customers.size()); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        const customers::PickedCustomer* c = at(index.row());
        if (!c || role != Qt::DisplayRole)
            return {};
        return intakeCustomerLine(c->codice, c->cognome, c->nome, c->indirizzo, c->ragioneSociale);
    }

private:
    std::vector<customers::PickedCustomer> m_customers;
};

Ricezione::Ricezione(AcceptanceVariant variant, QWidget* parent)
    : EditingWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::Ricezione>())
    , m_variant(variant)
{
    ui->setupUi(this);
    const bool interno = variant == AcceptanceVariant::Internal;
    setObjectName(interno ? QStringLiteral("RIC_interno") : QStringLiteral("RICEZIONE"));
    setWindowTitle(QStringLiteral("Ricezione"));
    ui->titolo->setText(interno ? QStringLiteral("Ricezione apparecchiature procedura interna")
                                : QStringLiteral("Ricezione apparecchiature"));
    state().FORM_CORRENTE = this;
    motoreDb().setDatabase(state().DB_PRINCIPALE);

    if (interno) {
        // The internal window has no search box and no key filter; its hidden customer code
        // takes up to 40 characters.
        ui->trova->hide();
        ui->lblTrova->hide();
        for (QLineEdit* b : findChildren<QLineEdit*>())
            b->setProperty("inputKind", QVariant());
        ui->COD_CLI->setMaxLength(kIntakeTextLength);
    } else {
        ui->note_interno->hide();
        ui->lblNoteInterno->hide();
    }

    bindFields({{"CODICE", "CODICE"},
                {"apparecchio", "APPARATO"},
                {"MODELLO", "MODELLO"},
                {"COGNOME", "COGN_CLI"},
                {"NOME", "NOME_CLI"},
                {"indirizzo", "INDIRIZZO"},
                {"COD_CLI", "COD_CLI"},
                {"note", "NOTE"}});
    if (interno)
        bindField(ui->note_interno, QStringLiteral("NOTE_INTERNO"));
    setCodeField(ui->CODICE);
    // Nothing checks the numbers of intake cards: two cards may share one.
    setCodeCheck(CodeCheck::Mai);
    setCloseWording(CloseWording::Un);

    m_clienti = new CustomerLines(this);
    ui->ListA->setModel(m_clienti);
    connect(ui->ListA, &QListView::clicked, this, [this](const QModelIndex& index) { scegliCliente(index.row()); });
    connect(ui->DTPicker1, &QDateEdit::dateChanged, this, &Ricezione::consegnaCambiata);
    connect(ui->trova, &QLineEdit::textChanged, this, &Ricezione::cerca);
    connect(ui->stampo, &QPushButton::clicked, this, &Ricezione::stampa);

    setupEditing();
    // The navigation buttons empty the search box before they move.
    for (auto [name, passo] : {std::pair{"prim", &EditingWindow::primoRecord},
                              std::pair{"indietro", &EditingWindow::recordPrecedente},
                              std::pair{"avanti", &EditingWindow::recordSuccessivo},
                              std::pair{"ult", &EditingWindow::ultimoRecord}}) {
        QAbstractButton* b = recordButton(QString::fromLatin1(name));
        disconnect(b, nullptr, this, nullptr);
        connect(b, &QAbstractButton::clicked, this, [this, passo] { naviga(passo); });
    }
    bloccaDate(true);
    mostraDate(QDate::currentDate(), QDate::currentDate());
    cerca(QString());
}

Ricezione::~Ricezione() = default;

// ------------------------------------------------------------------ the cards listed

void Ricezione::cerca(const QString& text)
{
    if (operazioneInCorso())
        return;
    const IntakeSource src = intakeListSource(text);
    apriOrigine(src.sql, src.params);
    statoPulsantiIniziale();
}

void Ricezione::naviga(void (EditingWindow::*spostamento)())
{
    if (operazioneInCorso())
        return;
    if (!ui->trova->text().isEmpty())
        ui->trova->clear();   // lists every card again, from the first
    (this->*spostamento)();
}

void Ricezione::onActivated()
{
    EditingWindow::onActivated();
    caricaClienti();
}

void Ricezione::caricaClienti()
{
    std::vector<customers::PickedCustomer> list;
    if (Database* db = state().DB_PRINCIPALE) {
        const SqlRows rows = customers::pickerRows(*db, customers::PickerOrder::Table);
        list.reserve(rows.rows.size());
        for (const QVariantList& row : rows.rows)
            list.push_back(customers::pickedFromRow(row));
    }
    m_clienti->setCustomers(std::move(list));
}

void Ricezione::scegliCliente(int row)
{
    // The line's record, never its text. A company has no surname: its name goes where the
    // card's surname goes, so that the card and its print say who the customer is.
    const customers::PickedCustomer* c = m_clienti->at(row);
    if (!c)
        return;
    ui->COD_CLI->setText(c->codice);
    ui->COGNOME->setText(c->cognome.trimmed().isEmpty() ? customers::customerDisplayName(c->cognome, QString(), c->ragioneSociale)
                                                        : c->cognome);
    ui->NOME->setText(c->nome);
    ui->indirizzo->setText(c->indirizzo);
    if (m_variant == AcceptanceVariant::Internal && state().DB_PRINCIPALE) {
        IntakeStore store(*state().DB_PRINCIPALE);
        ui->note_interno->setPlainText(
            internalNotesForCustomer(ui->note_interno->toPlainText(), store.customerPhones(c->codice)));
    }
}

// ------------------------------------------------------------------ the dates

void Ricezione::mostraDate(const QDate& ricezione, const QDate& consegna)
{
    m_dateDalProgramma = true;
    ui->DTPicker2->setDate(ricezione);
    ui->DTPicker1->setDate(consegna);
    m_dateDalProgramma = false;
}

void Ricezione::consegnaCambiata()
{
    if (m_variant == AcceptanceVariant::Internal)
        return;
    const DateChange by = m_dateDalProgramma ? DateChange::ByProgram : DateChange::ByUser;
    if (const auto w = deliveryDateChanged(ui->DTPicker2->date(), ui->DTPicker1->date(), by))
        msg().error(w->text);
}

void Ricezione::bloccaDate(bool locked)
{
    ui->DTPicker2->setReadOnly(locked);
    ui->DTPicker1->setReadOnly(locked);
}

void Ricezione::recordMostrato()
{
    RecordSet& ds = motoreDb();
    const bool stored = ds.editMode() == RecordSet::EditMode::None && !ds.bof() && !ds.eof();
    if (stored) {
        // A stored card shows its own dates; a card without them shows today's until saved.
        m_ricezioneMostrata = storedDate(ds.value(QStringLiteral("DATA_RICEZIONE")));
        m_consegnaMostrata = storedDate(ds.value(QStringLiteral("DATA_CONSEGNA")));
        const QDate today = QDate::currentDate();
        mostraDate(m_ricezioneMostrata.isValid() ? m_ricezioneMostrata : today,
                   m_consegnaMostrata.isValid() ? m_consegnaMostrata : today);
    } else if (ds.editMode() == RecordSet::EditMode::AddNew) {
        m_ricezioneMostrata = m_consegnaMostrata = QDate();
        mostraDate(QDate::currentDate(), QDate::currentDate());
    }
}

bool Ricezione::scriviCampi(RecordSet& ds)
{
    // A new card takes both dates; an edited one only those the user changed, so that a card
    // stored without a date keeps it empty.
    const QDate today = QDate::currentDate();
    const QDate ricezione = ui->DTPicker2->date();
    const QDate consegna = ui->DTPicker1->date();
    if (isNewRecord() || ricezione != (m_ricezioneMostrata.isValid() ? m_ricezioneMostrata : today))
        ds.setValue(QStringLiteral("DATA_RICEZIONE"), storedValue(ricezione));
    if (isNewRecord() || consegna != (m_consegnaMostrata.isValid() ? m_consegnaMostrata : today))
        ds.setValue(QStringLiteral("DATA_CONSEGNA"), storedValue(consegna));
    return true;
}

// ------------------------------------------------------------------ the record buttons

void Ricezione::bloccaTrova(bool locked)
{
    ui->trova->setReadOnly(locked);
}

void Ricezione::onNuovo()
{
    if (operazioneInCorso())
        return;
    // The new card is stored into the whole list, not into a search.
    if (!ui->trova->text().isEmpty())
        ui->trova->clear();
    EditingWindow::onNuovo();
    if (!operazioneInCorso())
        return;
    bloccaDate(false);
    bloccaTrova(true);
}

void Ricezione::onModifica()
{
    if (operazioneInCorso() || motoreDb().isEmpty())
        return;
    if (!ui->trova->text().isEmpty())
        ui->trova->clear();
    EditingWindow::onModifica();
    if (!operazioneInCorso())
        return;
    bloccaDate(false);
    bloccaTrova(true);
}

std::optional<SaveRefusal> Ricezione::controllaCampi()
{
    if (const auto why = intakeSaveRefusal(schedaMostrata()))
        return SaveRefusal{*why, MsgIcon::Warning, ui->CODICE};
    return std::nullopt;
}

void Ricezione::onSalva()
{
    EditingWindow::onSalva();
    if (operazioneInCorso())
        return;   // refused or failed: the card stays as typed
    bloccaDate(true);
    bloccaTrova(false);
}

void Ricezione::onAnnulla()
{
    EditingWindow::onAnnulla();
    bloccaDate(true);
    bloccaTrova(false);
}

void Ricezione::annullaPerChiusura()
{
    EditingWindow::annullaPerChiusura();
    bloccaDate(true);
    bloccaTrova(false);
}

// ------------------------------------------------------------------ the card shown and its print

IntakeCard Ricezione::schedaMostrata() const
{
    IntakeCard c;
    c.codice = ui->CODICE->text();
    c.dataRicezione = ui->DTPicker2->date();
    c.dataConsegna = ui->DTPicker1->date();
    c.apparato = ui->apparecchio->text();
    c.modello = ui->MODELLO->text();
    c.codCli = ui->COD_CLI->text();
    c.cognCli = ui->COGNOME->text();
    c.nomeCli = ui->NOME->text();
    c.indirizzo = ui->indirizzo->text();
    c.note = ui->note->toPlainText();
    if (m_variant == AcceptanceVariant::Internal)
        c.noteInterno = ui->note_interno->toPlainText();
    return c;
}

void Ricezione::stampa()
{
    const AcceptanceHeading heading =
        state().DB_PRINCIPALE ? loadAcceptanceHeading(*state().DB_PRINCIPALE) : AcceptanceHeading{};
    RecordingSurface surface;
    composeAcceptance(surface, heading, schedaMostrata(), m_variant);
    // The preview prints on paper ("Nessuna stampante installata!" without a printer) or
    // saves a PDF named after the card.
    const QString code = fileSafeName(ui->CODICE->text());
    mostraAnteprimaStampa(this, surface.pages(),
                          QStringLiteral("Scheda di accettazione%1 del %2.pdf")
                              .arg(code.isEmpty() ? QString() : u' ' + code,
                                   QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
}

} // namespace qv
