/*
 * Builds the due-dates window: a calendar of twelve hand-placed month blocks of day labels, and
 * two grids that list the dues of the chosen day. The constructor creates every label once. Each
 * activation reapplies the theme only if it changed, places the labels for the year (disponiAnno),
 * paints the marks read from DueDateStore (coloraAnno), refills the year box and shows a day. A
 * click on a day calls mostraGiorno, which reads that day's dues into m_dues; riempiElenchi fills
 * both grids from m_dues, and a grid row number indexes m_dues again when the line is opened.
 * m_filling keeps the year box's programmatic changes from calling scegliAnno.
 */
#include "accounting/ui/scadenze.h"

#include "ui_scadenze.h"

#include "documents/ui/fatture.h"
#include "frame/programstate.h"
#include "frame/theme.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/windowregistry.h"
#include "platform/messages.h"
#include "purchasing/ui/acquisti.h"

#include <QComboBox>
#include <algorithm>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QTableWidget>

namespace qv {

using accounting::CustomerDue;
using accounting::DueDateStore;
using accounting::DueMark;
using accounting::SupplierDue;

namespace {

// A month's name, and the prefix that its day labels' objectNames start with, as in "ggen_1".
struct Mese {
    const char* name;
    const char* array;   // the objectName prefix of its day labels
};

// Indexed by month minus one, so the order must stay January to December.
constexpr std::array<Mese, 12> kMesi{{{"Gennaio", "ggen"},
                                      {"Febbraio", "gfeb"},
                                      {"Marzo", "gmar"},
                                      {"Aprile", "gapril"},
                                      {"Maggio", "gm"},
                                      {"Giugno", "ggiugn"},
                                      {"Luglio", "gl"},
                                      {"Agosto", "gag"},
                                      {"Settembre", "gset"},
                                      {"Ottobre", "got"},
                                      {"Novembre", "gnov"},
                                      {"Dicembre", "gdic"}}};

// Each mark is one bit of a day's marks byte. This order is the order of the stripes, left to
// right, and of the tooltip lines.
constexpr std::array<DueMark, 3> kSegni{DueMark::Customer, DueMark::Supplier, DueMark::Paid};

// Each cell is one pixel smaller than its step (kPasso), which leaves a one-pixel gap between
// cells.
constexpr QSize kCella(24, 18);
constexpr QSize kPasso(25, 19);                        // a cell and the gap after it
constexpr int kTestata = 18;                           // the month's name, the weekdays
// 2 * 18 + 4 = 40 pixels: below the name row and the weekday row.
constexpr int kPrimaSettimana = 2 * kTestata + 4;      // where the first week starts
// Seven steps less the last gap gives 174 wide, and 40 + 6 * 19 gives 154 high. Six week rows hold
// the worst case: a 31-day month starting on Sunday puts day 31 in cell 6 + 30 = 36, which is row
// 5.
constexpr QSize kBlocco(7 * 25 - 1, kPrimaSettimana + 6 * 19);

const char* kMsgDifferitaSenzaCodice =
    "Questa fattura differita è stata registrata senza codice da una versione precedente del programma: "
    "non si può aprire.";
const char* kMsgFornitoreNonTrovato = "La fattura del fornitore non è più in archivio.";

// Column indexes of the customer grid; the last member is the column count.
enum ColonnaCredito { CCliente, CDocumento, CTipo, CData, CPagamento, CRata, CImporto, CStato, kColonneCredito };
enum ColonnaDebito { DCreditore, DNumero, DData, DImporto, DStato, kColonneDebito };

// An invalid date gives empty text, so a missing date leaves its cell blank.
QString dataTesto(const QDate& d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// The last return is reached only for a value outside the three marks.
QString descrizione(DueMark m)
{
    switch (m) {
    case DueMark::Customer: return QStringLiteral("Scadenza cliente");
    case DueMark::Supplier: return QStringLiteral("Scadenza fornitore");
    case DueMark::Paid: return QStringLiteral("Pagato");
    }
    return {};
}

QTableWidgetItem* cella(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(align);
    return it;
}

// The state of a due in its grid, on the colour of its mark.
QTableWidgetItem* cellaStato(bool paid, DueMark due, const QString& dueText)
{
    // A paid due shows "Pagato" on the Paid colour whatever its own mark is.
    QTableWidgetItem* it = cella(paid ? descrizione(DueMark::Paid) : dueText, Qt::AlignCenter);
    // The background is a paler shade of the calendar colour, so the text stays readable.
    it->setBackground(GiornoCalendario::colore(paid ? DueMark::Paid : due).lighter(125));
    return it;
}

// A grid of the day view. The first column (who is owed or owes) takes what room is left, so
// the state at the end is never cut; each other column is as wide as its widest expected text.
void preparaGriglia(QTableWidget* g, const QStringList& titles, const QStringList& widest)
{
    g->setColumnCount(int(titles.size()));
    g->setHorizontalHeaderLabels(titles);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    // Rows are six pixels taller than a line of text.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    QHeaderView* h = g->horizontalHeader();
    h->setStretchLastSection(false);
    // Column 0 takes all the spare width; the loop below starts at 1 and gives every other column
    // a fixed width.
    h->setSectionResizeMode(0, QHeaderView::Stretch);
    h->setMinimumSectionSize(40);
    const QFontMetrics body = g->fontMetrics();
    const QFontMetrics heading = h->fontMetrics();
    for (int c = 1; c < titles.size(); ++c)
        g->setColumnWidth(c, std::max(body.horizontalAdvance(widest.value(c)), heading.horizontalAdvance(titles.at(c))) + 12);
    g->setWordWrap(false);
}

} // namespace

// ---------------------------------------------------------------------------- a day

GiornoCalendario::GiornoCalendario(int day, QWidget* parent)
    : ClickLabel(QString::number(day), parent)
    , m_day(day)
{
    // The fixed size matches the kPasso grid that disponiAnno moves the label on.
    setFixedSize(kCella);
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::PointingHandCursor);
}

QColor GiornoCalendario::colore(DueMark mark)
{
    switch (mark) {
    case DueMark::Customer: return QColor(95, 190, 95);
    case DueMark::Supplier: return QColor(228, 88, 82);
    case DueMark::Paid: return QColor(112, 162, 232);
    }
    return {};
}

void GiornoCalendario::setSegni(std::uint8_t marks)
{
    // All three setters repaint only on a real change; coloraAnno sets the marks of every day at
    // each activation, so unchanged days are not redrawn.
    if (marks == m_marks)
        return;
    m_marks = marks;
    update();
}

void GiornoCalendario::setScelto(bool on)
{
    if (on == m_chosen)
        return;
    m_chosen = on;
    update();
}

void GiornoCalendario::setOggi(bool on)
{
    if (on == m_today)
        return;
    m_today = on;
    update();
}

void GiornoCalendario::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = rect();
    // One stripe per mark, side by side: a day with a customer and a supplier due shows both.
    std::vector<QColor> stripes;
    for (DueMark m : kSegni)
        if (m_marks & std::uint8_t(m))
            stripes.push_back(colore(m));
    if (stripes.empty()) {
        p.fillRect(r, QColor(252, 252, 252));
    } else {
        const int n = int(stripes.size());
        for (int i = 0; i < n; ++i) {
            // Integer division splits the width with no gap. For example, a 24-pixel day with
            // three stripes gets 0–8, 8–16 and 16–24.
            const int x0 = r.width() * i / n;
            const int x1 = r.width() * (i + 1) / n;
            p.fillRect(QRect(x0, 0, x1 - x0, r.height()), stripes[size_t(i)]);
        }
    }
    // The outline for today is drawn first, so on a chosen day that is also today the chosen frame
    // covers it.
    if (m_today) {
        p.setPen(QPen(QColor(240, 150, 0), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    if (m_chosen) {
        p.setPen(QPen(QColor(20, 40, 110), 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
    }
    QFont f = font();
    // The number is bold on a marked day or on the chosen day.
    f.setBold(m_marks != 0 || m_chosen);
    p.setFont(f);
    p.setPen(QColor(25, 25, 25));
    p.drawText(r, Qt::AlignCenter, text());
}

// ---------------------------------------------------------------------------- the window

Scadenze::Scadenze(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::scadenze>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("scadenze"));
    sfondoFinestra(this);
    // The colours are applied by the activation itself, when they changed (see onActivated).
    setAppliesTheme(false);
    // This must run before any resize or activation, because both use m_monthsLayout and m_days.
    costruisciCalendario();

    // The legend swatches use the same colore() as the stripes, so the two match.
    const std::array<std::pair<QLabel*, DueMark>, 3> legenda{
        {{ui->legendaCliente, DueMark::Customer}, {ui->legendaFornitore, DueMark::Supplier}, {ui->legendaPagato, DueMark::Paid}}};
    for (const auto& [swatch, mark] : legenda)
        swatch->setStyleSheet(QStringLiteral("QLabel { background: %1; border: 1px solid rgb(90,90,90); }")
                                  .arg(GiornoCalendario::colore(mark).name()));

    // The second list holds sample texts that size each column; the first is empty because column
    // 0 stretches.
    preparaGriglia(ui->DBGrid1_scadenze,
                   {QStringLiteral("Cliente"), QStringLiteral("Documento"), QStringLiteral("Tipo"), QStringLiteral("Data doc."),
                    QStringLiteral("Pagamento"), QStringLiteral("Rata"), QStringLiteral("Importo"), QStringLiteral("Stato")},
                   {QString(), QStringLiteral("FD999/2026"), QStringLiteral("Fat.Diff. n. 9999"), QStringLiteral("00/00/0000"),
                    QStringLiteral("CARTA CRED"), QStringLiteral("6 di 6"), QStringLiteral("99.999,99"),
                    QStringLiteral("Da incassare")});
    preparaGriglia(ui->DBGrid2_scadenze,
                   {QStringLiteral("Creditore"), QStringLiteral("N° Fattura"), QStringLiteral("Data fattura"),
                    QStringLiteral("Importo"), QStringLiteral("Stato")},
                   {QString(), QStringLiteral("99999"), QStringLiteral("00/00/0000"), QStringLiteral("99.999,99"),
                    QStringLiteral("Da pagare")});
    // The customer list has more to say: it takes the wider share.
    ui->elenchi->setStretch(0, 5);
    ui->elenchi->setStretch(1, 3);
    ui->credito->setStretch(1, 1);
    ui->debito->setStretch(1, 1);

    connect(ui->anno, &QComboBox::currentIndexChanged, this, [this](int i) {
        // The index is -1 while clear() empties the box; m_filling skips the changes that
        // riempiAnni and scegliAnno make themselves.
        if (!m_filling && i >= 0)
            scegliAnno(ui->anno->itemData(i).toInt());
    });
    // A double-click (or Enter) on a line opens its document.
    connect(ui->DBGrid1_scadenze, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { apriCredito(index.row()); });
    // The row number indexes m_dues.suppliers, because riempiElenchi fills the rows in that order.
    connect(ui->DBGrid2_scadenze, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { apriDebito(index.row()); });
}

Scadenze::~Scadenze() = default;

void Scadenze::costruisciCalendario()
{
    auto* months = new QGridLayout(ui->calendario);
    months->setContentsMargins(0, 0, 0, 0);
    months->setHorizontalSpacing(12);
    months->setVerticalSpacing(8);
    // Monday comes first, to match the offset that disponiAnno computes.
    static const char* kGiorniSettimana[] = {"L", "M", "M", "G", "V", "S", "D"};
    // A block is placed by hand: its day labels move to their weekdays at every change of year,
    // which a layout would redo at a far higher cost.
    for (int m = 0; m < 12; ++m) {
        auto* block = new QFrame(ui->calendario);
        block->setObjectName(QStringLiteral("mese_%1").arg(m + 1));
        block->setFixedSize(kBlocco);
        auto* name = new QLabel(QString::fromUtf8(kMesi[size_t(m)].name), block);
        name->setObjectName(QStringLiteral("nomeMese_%1").arg(m + 1));
        name->setAlignment(Qt::AlignCenter);
        name->setGeometry(0, 0, kBlocco.width(), kTestata);
        m_monthNames[size_t(m)] = name;
        for (int c = 0; c < 7; ++c) {
            auto* wd = new QLabel(QString::fromLatin1(kGiorniSettimana[c]), block);
            wd->setAlignment(Qt::AlignCenter);
            wd->setGeometry(c * kPasso.width(), kTestata + 2, kCella.width(), kTestata - 2);
        }
        // Every month gets 31 labels; disponiAnno hides the days that a month lacks in the year
        // shown.
        for (int d = 1; d <= 31; ++d) {
            auto* day = new GiornoCalendario(d, block);
            day->setObjectName(QStringLiteral("%1_%2").arg(QLatin1String(kMesi[size_t(m)].array)).arg(d));
            // m and d are captured by value, but m_year is read at click time, so a label stands
            // for day d of month m+1 in whatever year is shown.
            connect(day, &ClickLabel::clicked, this, [this, m, d] { mostraGiorno(QDate(m_year, m + 1, d)); });
            m_days[size_t(m)][size_t(d - 1)] = day;
        }
        m_monthBlocks[size_t(m)] = block;
    }
    m_monthsLayout = months;
    // m_columns starts at 0, so this first call always places the blocks.
    disponiMesi(6);
}

void Scadenze::disponiMesi(int columns)
{
    // resizeEvent calls this on every resize; the blocks move only when the column count changes.
    if (columns == m_columns)
        return;
    m_columns = columns;
    for (QWidget* block : m_monthBlocks)
        m_monthsLayout->removeWidget(block);
    for (int m = 0; m < 12; ++m)
        m_monthsLayout->addWidget(m_monthBlocks[size_t(m)], m / columns, m % columns, Qt::AlignTop | Qt::AlignLeft);
}

void Scadenze::resizeEvent(QResizeEvent* e)
{
    WorkWindow::resizeEvent(e);
    // Six months a row where they fit, else four (three rows of four still leave the day lists
    // their room on a screen 768 pixels high).
    const int block = kBlocco.width();
    const QMargins margins = ui->corpo->contentsMargins();
    const int room = width() - margins.left() - margins.right();
    // Six columns need 6 * 174 + 5 * 12 = 1104 pixels inside the margins; with less room the
    // window uses four.
    disponiMesi(6 * block + 5 * m_monthsLayout->horizontalSpacing() <= room ? 6 : 4);
}

void Scadenze::onActivated()
{
    // Restyling the calendar's five hundred labels costs more than all the rest of an
    // activation: the theme's colours are applied again only when they changed.
    Database* db = state().DB_PRINCIPALE;
    // With no database open, the default theme is compared.
    const ThemeColors theme = db ? loadTheme(*db) : defaultTheme();
    // Only these three colours are compared. m_tema is empty before the first activation, so the
    // colours are applied once at least.
    if (!m_tema || theme.testo != m_tema->testo || theme.campo != m_tema->campo || theme.label != m_tema->label) {
        applicaColori(this);
        m_tema = theme;
    }
    // Every activation reads the archive again: an invoice issued meanwhile shows its due dates.
    const QDate today = QDate::currentDate();
    // m_year is 0 only before the first activation.
    if (m_year == 0) {
        m_year = today.year();
        disponiAnno();
        // coloraAnno sets m_annoVuoto, which the check below reads, so it must run before that
        // check.
        coloraAnno();
        // This year empty and the dues ahead in a later year: the calendar opens there.
        if (m_annoVuoto && db) {
            // If the opening day from openingDay falls in another year, the calendar moves there
            // and the year is placed and painted again.
            const QDate opening = accounting::openingDay(today, m_annoVuoto, DueDateStore(*db).nextDue(today));
            if (opening.year() != m_year) {
                m_year = opening.year();
                m_day = opening;
                disponiAnno();
                coloraAnno();
            }
        }
    } else {
        // Later activations keep the year and day chosen and only read the marks again.
        coloraAnno();
    }
    // This runs after m_year is final, so the box selects the year actually shown.
    riempiAnni();
    // The day shown before is kept if it is in the year; otherwise the window shows today in the
    // current year, or 1 January in another year.
    mostraGiorno(m_day.isValid() && m_day.year() == m_year ? m_day
                 : m_year == today.year()                  ? today
                                                           : QDate(m_year, 1, 1));
}

void Scadenze::riempiAnni()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    QString error;
    std::vector<int> years = DueDateStore(*db).yearsWithDues(&error);
    // A reading error is shown, and the years read are still offered.
    if (!error.isEmpty())
        msg().error(error);
    // The year shown is added so it stays in the box even when it holds no dues.
    years.push_back(m_year);   // the year shown stays offered
    const std::vector<int> choices = accounting::yearChoices(QDate::currentDate().year(), years);
    m_filling = true;
    ui->anno->clear();
    for (int y : choices)
        ui->anno->addItem(QString::number(y), y);
    ui->anno->setCurrentIndex(ui->anno->findData(m_year));
    m_filling = false;
}

void Scadenze::scegliAnno(int year)
{
    // A year that QDate cannot hold (year 0, for example) gives an invalid date and is refused.
    if (year == m_year || !QDate(year, 1, 1).isValid())
        return;
    m_year = year;
    // The guard stops setting the box from coming back here through its signal.
    m_filling = true;
    ui->anno->setCurrentIndex(ui->anno->findData(year));
    m_filling = false;
    disponiAnno();
    coloraAnno();
    const QDate today = QDate::currentDate();
    mostraGiorno(year == today.year() ? today : QDate(year, 1, 1));
}

void Scadenze::disponiAnno()
{
    const QDate today = QDate::currentDate();
    for (int m = 0; m < 12; ++m) {
        const QDate first(m_year, m + 1, 1);
        // dayOfWeek runs from 1 (Monday) to 7 (Sunday), so the offset is 0–6. For example, in a
        // month starting on Wednesday the offset is 2; day 10 goes to cell 11, which is column 4,
        // row 1: x = 100, y = 40 + 19 = 59.
        const int offset = first.dayOfWeek() - 1;   // Monday first
        for (int d = 1; d <= 31; ++d) {
            GiornoCalendario* day = m_days[size_t(m)][size_t(d - 1)];
            const bool exists = d <= first.daysInMonth();   // 29 February in leap years only
            const int cell = offset + d - 1;
            day->move((cell % 7) * kPasso.width(), kPrimaSettimana + (cell / 7) * kPasso.height());
            day->setVisible(exists);
            // Every frame is cleared here; mostraGiorno then frames the chosen day.
            day->setScelto(false);
            day->setOggi(exists && QDate(m_year, m + 1, d) == today);
        }
        // The month of today, in the year of today, stands out.
        const bool current = m_year == today.year() && m + 1 == today.month();
        // m_monthCurrent starts at -1, so the first pass styles every name; after that a name is
        // restyled only when its state changes.
        if (m_monthCurrent[size_t(m)] != int(current)) {
            m_monthCurrent[size_t(m)] = int(current);
            m_monthNames[size_t(m)]->setStyleSheet(
                QStringLiteral("QLabel { background: rgb(47,94,130); color: %1; font-weight: %2; padding: 1px; }")
                    .arg(current ? QStringLiteral("rgb(255,255,0)") : QStringLiteral("white"),
                         current ? QStringLiteral("bold") : QStringLiteral("normal")));
        }
    }
}

void Scadenze::coloraAnno()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    const accounting::YearDues y = DueDateStore(*db).year(m_year);
    // The error is shown only if there is a message; the marks read are still applied.
    if (!y.ok && !y.error.isEmpty())
        msg().error(y.error);
    // The year counts as empty only if it was read and every day's byte is 0; a failed read leaves
    // it false.
    m_annoVuoto = y.ok && std::all_of(y.marks.begin(), y.marks.end(), [](std::uint8_t m) { return m == 0; });
    for (int m = 0; m < 12; ++m) {
        const QDate first(m_year, m + 1, 1);
        // The loop stops at the month's end; labels past it are hidden by disponiAnno and left
        // untouched.
        for (int d = 1; d <= first.daysInMonth(); ++d) {
            const QDate date(m_year, m + 1, d);
            const std::uint8_t marks = y.marksOf(date);
            GiornoCalendario* day = m_days[size_t(m)][size_t(d - 1)];
            day->setSegni(marks);
            // The tooltip is the date, then one line per mark, for example "05/03/2026", "Scadenza
            // cliente", "Pagato".
            QStringList tip{dataTesto(date)};
            for (DueMark k : kSegni)
                if (marks & std::uint8_t(k))
                    tip << descrizione(k);
            day->setToolTip(tip.join(u'\n'));
        }
    }
}

GiornoCalendario* Scadenze::etichetta(const QDate& date) const
{
    if (!date.isValid() || date.year() != m_year)
        return nullptr;
    // A valid date has a month of 1–12 and a day of 1–31, so both indexes are in range.
    return m_days[size_t(date.month() - 1)][size_t(date.day() - 1)];
}

void Scadenze::mostraGiorno(const QDate& date)
{
    Database* db = state().DB_PRINCIPALE;
    // Only dates in the year shown are accepted; the labels' clicks always build dates in m_year.
    if (!db || !date.isValid() || date.year() != m_year)
        return;
    // The previous day's frame is removed before the new day is framed.
    if (GiornoCalendario* before = etichetta(m_day))
        before->setScelto(false);
    m_day = date;
    if (GiornoCalendario* now = etichetta(m_day))
        now->setScelto(true);
    // The day's dues are kept in m_dues, so the grids and apriCredito/apriDebito use the same
    // rows.
    m_dues = DueDateStore(*db).day(date);
    if (!m_dues.ok && !m_dues.error.isEmpty())
        msg().error(m_dues.error);
    // An explicit Italian locale gives Italian weekday and month names whatever the system
    // language is.
    const QLocale italiano(QLocale::Italian, QLocale::Italy);
    const QString when = italiano.toString(date, QStringLiteral("dddd d MMMM yyyy"));
    if (!m_dues.customers.empty() || !m_dues.suppliers.empty()) {
        ui->giorno->setText(QStringLiteral("Scadenze di %1").arg(when));
    } else if (m_annoVuoto) {
        // A year without anything says so, and where the next due date is.
        const QDate next = DueDateStore(*db).nextDue(QDate::currentDate());
        ui->giorno->setText(next.isValid() ? QStringLiteral("Nessuna scadenza nell'anno %1; la prossima: %2")
                                                 .arg(m_year)
                                                 .arg(italiano.toString(next, QStringLiteral("dddd d MMMM yyyy")))
                                           : QStringLiteral("Nessuna scadenza nell'anno %1").arg(m_year));
    } else {
        ui->giorno->setText(QStringLiteral("Nessuna scadenza di %1").arg(when));
    }
    riempiElenchi();
}

void Scadenze::riempiElenchi()
{
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    QTableWidget* g1 = ui->DBGrid1_scadenze;
    // Setting the count to 0 first drops every old item before the grid is resized.
    g1->setRowCount(0);
    g1->setRowCount(int(m_dues.customers.size()));
    for (int r = 0; r < int(m_dues.customers.size()); ++r) {
        const CustomerDue& c = m_dues.customers[size_t(r)];
        QTableWidgetItem* who = cella(c.customer());
        who->setToolTip(c.address.isEmpty() ? c.customer() : c.customer() + QLatin1Char('\n') + c.address);
        g1->setItem(r, CCliente, who);
        g1->setItem(r, CDocumento, cella(c.code.isEmpty() ? QStringLiteral("(senza codice)") : c.code));
        // The number is appended only when it is positive, as in "Fattura n. 12"; otherwise only
        // the type is shown.
        g1->setItem(r, CTipo, cella(c.number > 0 ? QStringLiteral("%1 n. %2").arg(c.type).arg(c.number) : c.type));
        g1->setItem(r, CData, cella(dataTesto(c.issueDate)));
        g1->setItem(r, CPagamento, cella(c.payment));
        // Text appears only for a plan of several instalments, for example "2 di 3".
        g1->setItem(r, CRata, cella(c.instalments > 1 ? QStringLiteral("%1 di %2").arg(c.instalment).arg(c.instalments)
                                                      : QString(),
                                    Qt::AlignCenter));
        g1->setItem(r, CImporto, cella(accounting::amountText(c.amount), right));
        g1->setItem(r, CStato, cellaStato(c.paid, DueMark::Customer, QStringLiteral("Da incassare")));
    }
    QTableWidget* g2 = ui->DBGrid2_scadenze;
    g2->setRowCount(0);
    g2->setRowCount(int(m_dues.suppliers.size()));
    for (int r = 0; r < int(m_dues.suppliers.size()); ++r) {
        const SupplierDue& s = m_dues.suppliers[size_t(r)];
        g2->setItem(r, DCreditore, cella(s.creditor));
        g2->setItem(r, DNumero, cella(s.invoiceNumber, right));
        g2->setItem(r, DData, cella(dataTesto(s.invoiceDate)));
        g2->setItem(r, DImporto, cella(accounting::amountText(s.amount), right));
        g2->setItem(r, DStato, cellaStato(s.paid, DueMark::Supplier, QStringLiteral("Da pagare")));
    }
}

void Scadenze::apriCredito(int row)
{
    // The row comes from a grid signal, so it is checked against the dues currently held.
    if (row < 0 || row >= int(m_dues.customers.size()))
        return;
    // The line is copied, so it no longer depends on m_dues afterwards.
    const CustomerDue c = m_dues.customers[size_t(row)];
    // A document without a code cannot be looked up, so the user is told why it does not open.
    if (c.code.isEmpty()) {
        msg().info(QString::fromUtf8(kMsgDifferitaSenzaCodice));
        return;
    }
    MainWindow* mw = MainWindow::instance();
    // Nothing happens, and no message is shown, without a main window or a registered "fatture"
    // window.
    if (!mw || !hasWindow(QStringLiteral("fatture")))
        return;
    // The invoice window opens the document by its code, as its own list does.
    if (auto* f = qobject_cast<Fatture*>(mw->openWindow(QStringLiteral("fatture"))))
        f->apriCodice(c.code);
}

void Scadenze::apriDebito(int row)
{
    if (row < 0 || row >= int(m_dues.suppliers.size()))
        return;
    // The supplier invoice is found again by its rowid.
    const qint64 rowid = m_dues.suppliers[size_t(row)].rowid;
    MainWindow* mw = MainWindow::instance();
    if (!mw || !hasWindow(QStringLiteral("acquisti")))
        return;
    auto* a = qobject_cast<Acquisti*>(mw->openWindow(QStringLiteral("acquisti")));
    // The error appears only when the window opened but mostraFattura did not find the invoice.
    if (a && !a->mostraFattura(rowid))
        msg().error(QString::fromUtf8(kMsgFornitoreNonTrovato));
}

} // namespace qv
