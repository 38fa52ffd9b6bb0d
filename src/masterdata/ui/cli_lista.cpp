#include "masterdata/ui/cli_lista.h"

#include "ui_cli_lista.h"

#include "frame/programstate.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace qv {

namespace {

// The window's box of that name, whatever kind of text control it is.
QString textOf(QWidget* w, const char* name)
{
    QWidget* c = w ? w->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    if (auto* le = qobject_cast<QLineEdit*>(c))
        return le->text();
    if (auto* lb = qobject_cast<QLabel*>(c))
        return lb->text();
    if (auto* te = qobject_cast<QTextEdit*>(c))
        return te->toPlainText();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(c))
        return pe->toPlainText();
    if (auto* co = qobject_cast<QComboBox*>(c))
        return co->currentText();
    return {};
}

void setTextOf(QWidget* w, const char* name, const QString& text)
{
    QWidget* c = w ? w->findChild<QWidget*>(QLatin1String(name)) : nullptr;
    if (auto* le = qobject_cast<QLineEdit*>(c))
        le->setText(text);
    else if (auto* lb = qobject_cast<QLabel*>(c))
        lb->setText(text);
    else if (auto* te = qobject_cast<QTextEdit*>(c))
        te->setPlainText(text);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(c))
        pe->setPlainText(text);
    else if (auto* co = qobject_cast<QComboBox*>(c); co && co->isEditable())
        co->setEditText(text);
}

const char* const kColumns[] = {"Cognome", "Nome", "Rag_soc", "Indirizzo", "cap", "citta", "prov",
                                "c_fiscale", "p_iva", "Codice", "sc1", "sc2", "sc3"};

} // namespace

CliLista::CliLista(QWidget* caller, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::Cli_lista>())
    , m_caller(caller ? caller : qobject_cast<QWidget*>(state().FORM_CORRENTE.data()))
{
    ui->setupUi(this);
    m_model = new SqlRowsModel(this);
    ui->DBclienti->setModel(m_model);
    setObjectName(QStringLiteral("Cli_lista"));
    setWindowTitle(QStringLiteral("Elenco Clienti"));
    setModal(true);
    setFixedSize(size());
    ui->DBclienti->verticalHeader()->hide();
    ui->DBclienti->horizontalHeader()->setStretchLastSection(true);

    if (Database* db = state().DB_PRINCIPALE) {
        const SqlRows p = db->query(QStringLiteral("SELECT SCONTO1, SCONTO2, SCONTO3 FROM PREFERENZE_EURO ORDER BY rowid LIMIT 1"));
        if (!p.isEmpty())
            m_discounts = {p.rows[0].value(0).toString(), p.rows[0].value(1).toString(), p.rows[0].value(2).toString()};
    }
    connect(ui->ordname, &QPushButton::clicked, this, [this] { elenca(QStringLiteral("cognome")); });
    connect(ui->ordcogn, &QPushButton::clicked, this, [this] { elenca(QStringLiteral("nome")); });
    connect(ui->ordreg, &QPushButton::clicked, this, [this] { elenca(QStringLiteral("rag_soc")); });
    connect(ui->ordloc, &QPushButton::clicked, this, [this] { elenca(QStringLiteral("citta")); });
    connect(ui->DBclienti, &QTableView::clicked, this, [this](const QModelIndex& i) { scegli(i.row()); });
    elenca();
}

CliLista::~CliLista() = default;

void CliLista::elenca(const QString& orderBy)
{
    QStringList header;
    for (const char* c : kColumns)
        header << QString::fromLatin1(c);
    Database* db = state().DB_PRINCIPALE;
    if (!db) {
        m_model->setRows({}, header);
        return;
    }
    // The order is one of the four fixed columns, never user input.
    QString sql = QStringLiteral("SELECT ") + header.join(QLatin1Char(',')) + QStringLiteral(" FROM CLIENTI ORDER BY ");
    sql += orderBy.isEmpty() ? QStringLiteral("rowid") : orderBy + QStringLiteral(", rowid");
    m_model->setRows(db->query(sql), header);
    ui->DBclienti->resizeColumnsToContents();
}

int CliLista::righe() const
{
    return m_model->rowCount();
}

customers::PickedCustomer CliLista::cliente(int row) const
{
    const QVariantList& r = m_model->rows().rows.at(size_t(row));
    customers::PickedCustomer c;
    c.cognome = r.value(0).toString();
    c.nome = r.value(1).toString();
    c.ragioneSociale = r.value(2).toString();
    c.indirizzo = r.value(3).toString();
    c.cap = r.value(4).toString();
    c.citta = r.value(5).toString();
    c.prov = r.value(6).toString();
    c.cf = r.value(7).toString();
    c.piva = r.value(8).toString();
    c.codice = r.value(9).toString();
    c.sc1 = r.value(10).toInt() != 0;
    c.sc2 = r.value(11).toInt() != 0;
    c.sc3 = r.value(12).toInt() != 0;
    return c;
}

void CliLista::scegli(int row)
{
    if (row < 0 || row >= righe())
        return;
    copiaNellaFinestra(m_caller, cliente(row), m_discounts);
}

void CliLista::copiaNellaFinestra(QWidget* caller, const customers::PickedCustomer& c,
                                  const customers::PresetDiscounts& discounts)
{
    ProgramState& s = state();
    s.cliente_corrente = c.codice;
    s.CLIENTE_DOCUMENTO = c.codice;
    if (!caller)
        return;
    const bool quote = caller->objectName().compare(QLatin1String("PREVENTIVI"), Qt::CaseInsensitive) == 0;
    customers::DocumentCustomerBoxes b{textOf(caller, "cli_nome"), textOf(caller, "cli_cognome"),
                                       textOf(caller, "indir_cli"), textOf(caller, "cap"), textOf(caller, "cf"),
                                       textOf(caller, "citta"), textOf(caller, "prov"), textOf(caller, "piva"),
                                       textOf(caller, "ragsoc"), textOf(caller, "sconto_tot")};
    const customers::PickResult r = customers::copyCustomer(c, b, quote, discounts);
    b = r.boxes;
    if (!r.discountQuestion.isEmpty() && !msg().askYesNo(r.discountQuestion))
        b.sconto_tot.clear();
    setTextOf(caller, "cli_nome", b.cli_nome);
    setTextOf(caller, "cli_cognome", b.cli_cognome);
    setTextOf(caller, "indir_cli", b.indir_cli);
    setTextOf(caller, "cap", b.cap);
    setTextOf(caller, "cf", b.cf);
    setTextOf(caller, "citta", b.citta);
    setTextOf(caller, "prov", b.prov);
    setTextOf(caller, "piva", b.piva);
    setTextOf(caller, "ragsoc", b.ragsoc);
    if (quote)
        setTextOf(caller, "sconto_tot", b.sconto_tot);
}

} // namespace qv
