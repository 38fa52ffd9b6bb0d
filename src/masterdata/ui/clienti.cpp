#include "masterdata/ui/clienti.h"

#include "ui_clienti.h"

#include "frame/editing/fieldvalue.h"
#include "frame/parameters/parametersstore.h"
#include "masterdata/customers/customerpicker.h"
#include "frame/programstate.h"
#include "masterdata/customers/maintenance.h"
#include "platform/database.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QEvent>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QTimer>

namespace qv {

namespace {

constexpr int kDocumentsTab = 1;

void fillGrid(QTableWidget* grid, const customers::DocumentsTable& t)
{
    grid->clear();
    grid->setColumnCount(int(t.columns.size()));
    grid->setHorizontalHeaderLabels(t.columns);
    grid->setRowCount(int(t.rows.size()));
    for (int r = 0; r < t.rows.size(); ++r)
        for (int c = 0; c < t.columns.size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(customers::documentValueText(t.rows.at(r).value(c))));
    grid->resizeColumnsToContents();
}

} // namespace

RegistryConfig clientiConfig()
{
    RegistryConfig c;
    c.windowName = QStringLiteral("Clienti");
    c.caption = QStringLiteral("Clienti");
    c.heading = QStringLiteral("Anagrafica Clienti");
    c.table = QStringLiteral("CLIENTI");
    c.tipoAnagrafica = QStringLiteral("C");
    c.listHeading = QStringLiteral("**** Elenco Clienti ****");
    c.nameLength = 25;
    c.faxLength = 40;
    c.copiesAddressAndCode = true;
    return c;
}

Clienti::Clienti(QWidget* parent)
    : RegistryWindow(clientiConfig(), parent)
    , m_parti(std::make_unique<Ui::ClientiParti>())
{
    auto* holder = new QWidget(this);
    m_parti->setupUi(holder);
    holder->hide();
    Ui::ClientiParti& u = *m_parti;
    setExtras(u.extras);
    addPanel(QStringLiteral("Documenti emessi"), u.pict2);

    m_descr = {u.p1, u.p2, u.p3, u.p4};
    m_costo = {u.C1, u.C2, u.C3, u.C4};
    m_data = {u.GG1, u.GG2, u.GG3, u.GG4};
    m_picker = {u.DTPicker1, u.DTPicker2, u.DTPicker3, u.DTPicker4};
    m_sconti = {u.UNO, u.DUE, u.TRE, u.nessuno};

    bindFields({{"UNO", "SC1"}, {"DUE", "SC2"}, {"TRE", "SC3"}, {"nessuno", "NESSUNO"},
                {"p1", "MANUT_1"}, {"p2", "MANUT_2"}, {"p3", "MANUT_3"}, {"p4", "MANUT_4"},
                {"C1", "COSTO1"}, {"C2", "COSTO2"}, {"C3", "COSTO3"}, {"C4", "COSTO4"},
                {"GG1", "DATA_1"}, {"GG2", "DATA_2"}, {"GG3", "DATA_3"}, {"GG4", "DATA_4"},
                {"pm", "MANUT_PERIODICA"}, {"CP", "COSTO_PERIODICO"}, {"g", "GIORNO"}});

    // The operations list is read in a fixed-pitch font, so that the costs line up.
    const QString mono = QStringLiteral("font-family: 'Liberation Mono', 'DejaVu Sans Mono', monospace; font-size: 9pt;");
    u.Combo1->setStyleSheet(QStringLiteral("QComboBox { %1 } QComboBox QAbstractItemView { %1 }").arg(mono));
    u.Combo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    u.Combo1->setMinimumContentsLength(40);
    u.Combo1->view()->setMinimumWidth(560);

    for (QCheckBox* box : m_sconti)
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            if (!on)
                return;
            for (QCheckBox* other : m_sconti)
                if (other != box)
                    other->setChecked(false);
        });
    for (int i = 0; i < 4; ++i) {
        m_descr[i]->installEventFilter(this);
        connect(m_descr[i], &QLineEdit::textChanged, this, [this, i](const QString& t) {
            if (t.isEmpty())
                impostaPicker(i, QDate::currentDate());
        });
        connect(m_picker[i], &QDateEdit::dateChanged, this, [this, i](const QDate& d) {
            m_data[i]->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        });
    }
    u.Combo1->installEventFilter(this);
    connect(u.Combo1, &QComboBox::activated, this, &Clienti::scegliOperazione);
    connect(u.g, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!registry::monthDayAccepted(t))
            m_parti->g->clear();
    });

    for (QTableWidget* grid : {u.DBGrid_fatture, u.DBGrid_ddt}) {
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
    }
    connect(strip(), &QTabBar::currentChanged, this, [this](int index) {
        if (index == kDocumentsTab)
            mostraDocumenti();
    });
    using customers::DocumentPrint;
    connect(u.stp, &QPushButton::clicked, this, [this] { stampaDocumenti(DocumentPrint::FattureEmesse); });
    connect(u.SSCommand2, &QPushButton::clicked, this, [this] { stampaDocumenti(DocumentPrint::FattureDaEmettere); });
    connect(u.sddt, &QPushButton::clicked, this, [this] { stampaDocumenti(DocumentPrint::DdtEmessi); });
    connect(u.SSCommand3, &QPushButton::clicked, this, [this] { stampaDocumenti(DocumentPrint::DdtDaEmettere); });

    // Closing the window in the middle of a request hands nothing back.
    connect(this, &WorkWindow::closed, this, [this] {
        if (m_richiesta)
            fineRichiesta();
    });

    finishSetup();
    leggiSconti();
    riempiOperazioni();
    for (int i = 0; i < 4; ++i)
        impostaPicker(i, QDate::currentDate());
}

Clienti::~Clienti()
{
    if (m_richiesta)
        customers::rinunciaNuovoCliente();
}

// ------------------------------------------------------------------ registry hooks

void Clienti::statoExtras(bool editing, bool nuovo)
{
    m_parti->Combo1->setEnabled(editing);
    for (QDateEdit* p : m_picker)
        p->setEnabled(editing);
    if (editing && nuovo)
        for (int i = 0; i < 4; ++i)
            impostaPicker(i, QDate::currentDate());
}

void Clienti::primaDeiControlli()
{
    // A described slot takes its picker's date.
    for (int i = 0; i < 4; ++i)
        if (!m_descr[i]->text().isEmpty())
            m_data[i]->setText(m_picker[i]->date().toString(QStringLiteral("dd/MM/yyyy")));
}

bool Clienti::scriviCampi(RecordSet& ds)
{
    if (!RegistryWindow::scriviCampi(ds))
        return false;
    m_salvato = {ds.text(QStringLiteral("CODICE")).trimmed(), ds.text(QStringLiteral("COGNOME")),
                 ds.text(QStringLiteral("NOME")), ds.text(QStringLiteral("INDIRIZZO"))};
    return true;
}

void Clienti::dopoSalva()
{
    if (!m_richiesta)
        return;
    m_richiesta = false;
    customers::consegnaNuovoCliente(m_salvato);
    QTimer::singleShot(0, this, [this] { closeWindow(); });
}

void Clienti::dopoAnnulla()
{
    if (!m_richiesta)
        return;
    fineRichiesta();
    QTimer::singleShot(0, this, [this] { closeWindow(); });
}

void Clienti::fineRichiesta()
{
    m_richiesta = false;
    customers::rinunciaNuovoCliente();
}

void Clienti::attivazione()
{
    leggiSconti();
    riempiOperazioni();
    // A document window asked for a new customer: start it, unless one is being written
    // already (back from the fiscal-code window, say), which stays as the user left it.
    if (customers::nuovoClienteRichiesto() && !operazioneInCorso()) {
        m_richiesta = true;
        onNuovo();
    }
}

bool Clienti::copiaUltimiValori() const
{
    return !m_richiesta;
}

void Clienti::recordMostrato()
{
    RegistryWindow::recordMostrato();
    // The pickers show the stored dates, so that saving an existing customer keeps them.
    for (int i = 0; i < 4; ++i) {
        const QDate d = parseUserDate(m_data[i]->text());
        impostaPicker(i, d.isValid() ? d : QDate::currentDate());
    }
}

bool Clienti::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonPress) {
        for (int i = 0; i < 4; ++i)
            if (watched == m_descr[i])
                scegliSlot(i + 1);
        if (watched == m_parti->Combo1 && event->type() == QEvent::FocusIn)
            lampeggiaEtichetta(m_parti->lbl_hint);
    }
    return RegistryWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------------ calendar

void Clienti::impostaPicker(int i, const QDate& d)
{
    const QSignalBlocker block(m_picker[i]);
    m_picker[i]->setDate(d);
}

void Clienti::scegliSlot(int n)
{
    if (n >= 1 && n <= 4)
        m_slot = n;
}

void Clienti::scegliOperazione(int index)
{
    QComboBox* combo = m_parti->Combo1;
    if (index > 0 && m_slot >= 1 && m_slot <= 4) {
        const customers::SlotFill fill = customers::slotFillOf(combo->itemText(index));
        m_descr[m_slot - 1]->setText(fill.descrizione);
        m_costo[m_slot - 1]->setText(fill.costo);
    }
    combo->setCurrentIndex(0);
}

void Clienti::riempiOperazioni()
{
    QComboBox* combo = m_parti->Combo1;
    combo->clear();
    combo->addItem(customers::kElencoOperazioni);
    if (Database* db = state().DB_PRINCIPALE)
        combo->addItems(customers::operationEntries(*db));
    combo->setCurrentIndex(0);
}

void Clienti::leggiSconti()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const customers::PresetDiscounts d = customers::presetDiscounts(loadParameters(*db));
    QLabel* labels[] = {m_parti->lbl_sc1, m_parti->lbl_sc2, m_parti->lbl_sc3};
    const QString texts[] = {d.sconto1, d.sconto2, d.sconto3};
    for (int i = 0; i < 3; ++i)
        labels[i]->setText((texts[i].trimmed().isEmpty() ? QStringLiteral("0") : texts[i].trimmed()) + QLatin1Char('%'));
}

// ------------------------------------------------------------------ documents

void Clienti::mostraDocumenti()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const QString code = codice()->text().trimmed();
    fillGrid(m_parti->DBGrid_fatture, customers::customerInvoices(*db, code));
    fillGrid(m_parti->DBGrid_ddt, customers::customerDeliveryNotes(*db, code));
}

void Clienti::stampaDocumenti(customers::DocumentPrint kind)
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const customers::DocumentsPrintSnapshot snap = customers::readDocumentsPrint(*db, kind, codice()->text().trimmed());
    if (snap.table.rows.isEmpty()) {
        QApplication::restoreOverrideCursor();
        msg().error(QStringLiteral("Non esistono record da stampare!"));
        return;
    }
    RecordingSurface surface;
    customers::drawDocumentsPrint(surface, snap);
    QApplication::restoreOverrideCursor();
    mostraAnteprima(surface.pages());
    mostraDocumenti();
}

} // namespace qv
