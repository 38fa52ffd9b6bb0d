/*
 * Edits, prints and exports a form letter in an EditingWindow opened on the origin named WRITE.
 * The letter's text, margins and font are kept in plain text boxes. layoutMostrato turns them into
 * one LetterLayout, which both the on-screen font (recordMostrato) and the printed pages use. The
 * recipient list is rebuilt from the customers at each activation, and ticks are kept by customer
 * code. filtra only hides rows, and destinatariScelti reads the ticked rows back through the index
 * stored in each item. Print, preview and PDF all go through pagine, which draws one letter per
 * chosen recipient, or the text once when none is chosen.
 */
#include "communication/ui/mailing.h"

#include "ui_mailing.h"

#include "frame/programstate.h"
#include "frame/ui/mainwindow.h"
#include "frame/ui/taborder.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "platform/ui/printersurface.h"
#include "printing/printrun.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/printdestination.h"

#include <QDate>
#include <QDir>
#include <QFontDialog>
#include <QListWidget>
#include <QPrinter>
#include <QSet>

namespace qv {

namespace {

constexpr const char* kVuoto = "Il documento è vuoto";

// A function-local static, created on first use. When it is empty, scegliCarattere falls back to
// the system font dialog.
Mailing::FontChooser& fontChooser()
{
    static Mailing::FontChooser chooser;
    return chooser;
}

std::optional<PrintFont> systemFontDialog(QWidget* parent, const PrintFont& current)
{
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, toQFont(current), parent, QStringLiteral("Carattere della lettera"));
    if (!ok)
        return std::nullopt;
    PrintFont f;
    f.name = chosen.family();
    // A font sized in pixels reports pointSizeF() as -1, so it keeps the current point size.
    f.points = chosen.pointSizeF() > 0 ? chosen.pointSizeF() : current.points;
    f.bold = chosen.bold();
    f.italic = chosen.italic();
    return f;
}

// The page of the program's printer, in the orientation it has.
QSizeF paperSize()
{
    // With a replaced printer the page is always A4.
    if (printerReplaced())
        return a4SizeMm();
    const QSizeF size = systemPrinter().pageLayout().fullRect(QPageLayout::Millimeter).size();
    // An empty page rectangle from the printer also falls back to A4.
    return size.isEmpty() ? a4SizeMm() : size;
}

QString pointsText(double points)
{
    // Point sizes get up to four significant digits and a decimal comma, so 10.5 becomes "10,5".
    return QString::number(points, 'g', 4).replace(QLatin1Char('.'), QLatin1Char(','));
}

} // namespace

// The chooser is a single shared static, so setting it changes the font choice for every Mailing
// window.
void Mailing::setFontChooser(FontChooser chooser)
{
    fontChooser() = std::move(chooser);
}

Mailing::Mailing(QWidget* parent)
    : EditingWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::Mailing>())
{
    ui->setupUi(this);
    // One line per customer: the list need not lay out every text to size it.
    ui->destinatari->setUniformItemSizes(true);
    setObjectName(QStringLiteral("mailing"));
    setWindowTitle(QStringLiteral("Mailing"));
    ordinaTabulazione(this);
    setCodeCheck(CodeCheck::Mai);
    setupEditing();
    connect(ui->CRTT, &QAbstractButton::clicked, this, &Mailing::scegliCarattere);
    connect(ui->prn, &QAbstractButton::clicked, this, &Mailing::stampa);
    connect(ui->anteprima, &QAbstractButton::clicked, this, &Mailing::anteprima);
    connect(ui->salvapdf, &QAbstractButton::clicked, this, &Mailing::salvaPdf);
    ui->cerca->setMaxLength(kRecipientSearchLength);
    connect(ui->cerca, &QLineEdit::textChanged, this, &Mailing::filtra);
    connect(ui->destinatari, &QListWidget::itemChanged, this, &Mailing::contaScelti);
    // Tutti ticks only the rows the current search leaves visible. Nessuno clears every row,
    // hidden or not.
    connect(ui->tutti, &QAbstractButton::clicked, this, [this] {
        for (int i = 0; i < ui->destinatari->count(); ++i)
            if (!ui->destinatari->item(i)->isHidden())
                ui->destinatari->item(i)->setCheckState(Qt::Checked);
    });
    connect(ui->nessuno, &QAbstractButton::clicked, this, [this] {
        for (int i = 0; i < ui->destinatari->count(); ++i)
            ui->destinatari->item(i)->setCheckState(Qt::Unchecked);
    });
    apriOrigine(QStringLiteral("WRITE"));
    // The recipients are loaded at every activation, the first one included.
}

Mailing::~Mailing() = default;

void Mailing::onActivated()
{
    // Customers added elsewhere since the window opened are offered too; ticks stay.
    caricaDestinatari();
    EditingWindow::onActivated();
}

LetterLayout Mailing::layoutMostrato() const
{
    LetterRecord r;
    r.testo = ui->testo->toPlainText();
    r.bordoSup = ui->bsup->text();
    r.bordoLeft = ui->bleft->text();
    r.fontName = ui->f_name->text();
    r.fontSize = ui->f_size->text();
    r.fontBold = ui->f_bold->text();
    r.fontItalic = ui->f_italic->text();
    // The record carries only the texts of the boxes, and letterLayout builds the layout from
    // them.
    return letterLayout(r);
}

void Mailing::recordMostrato()
{
    // The letter shows in the font it prints with.
    const LetterLayout layout = layoutMostrato();
    const QFont font = toQFont(layout.font);
    // The window's style sheet sets the boxes' font: the letter's own rule overrides it.
    ui->testo->setStyleSheet(QStringLiteral("QPlainTextEdit#testo { font-family: \"%1\"; font-size: %2pt;"
                                            " font-weight: %3; font-style: %4; }")
                                 .arg(font.family(), QString::number(layout.font.points),
                                      layout.font.bold ? QStringLiteral("bold") : QStringLiteral("normal"),
                                      layout.font.italic ? QStringLiteral("italic") : QStringLiteral("normal")));
    ui->testo->setFont(font);
    // The caption reads, for example, "Arial 12 grassetto corsivo".
    QString caption = layout.font.name + QLatin1Char(' ') + pointsText(layout.font.points);
    if (layout.font.bold)
        caption += QStringLiteral(" grassetto");
    if (layout.font.italic)
        caption += QStringLiteral(" corsivo");
    ui->carattereScelto->setText(caption);
}

std::optional<SaveRefusal> Mailing::controllaCampi()
{
    if (ui->testo->toPlainText().trimmed().isEmpty())
        return SaveRefusal{QString::fromUtf8(kVuoto), MsgIcon::Warning, ui->testo};
    return std::nullopt;
}

void Mailing::scegliCarattere()
{
    const LetterLayout current = layoutMostrato();
    const FontChooser& chooser = fontChooser();
    const std::optional<PrintFont> chosen = chooser ? chooser(this, current.font) : systemFontDialog(this, current.font);
    if (!chosen)
        return;
    // The font boxes change only during an edit. An existing record is edited, an empty table
    // starts a new one, and if neither starts, the chosen font is dropped.
    if (!operazioneInCorso()) {
        if (motoreDb().recordCount() > 0)
            onModifica();
        else
            onNuovo();
        if (!operazioneInCorso())
            return;
    }
    // The face as the user knows it ("Liberation Sans" is how Arial is drawn here).
    QString face = chosen->name;
    // A chosen face equal to the family printFamily gives for one of these three names is written
    // back under that name, so the face drawn for Arial is stored as "Arial".
    for (const char* known : {"Arial", "Times New Roman", "Courier New"})
        if (printFamily(QString::fromLatin1(known)) == face)
            face = QString::fromLatin1(known);
    ui->f_name->setText(face);
    ui->f_size->setText(pointsText(chosen->points));
    // Bold and italic are stored as the texts "True" and "False".
    ui->f_bold->setText(chosen->bold ? QStringLiteral("True") : QStringLiteral("False"));
    ui->f_italic->setText(chosen->italic ? QStringLiteral("True") : QStringLiteral("False"));
    recordMostrato();
}

void Mailing::caricaDestinatari()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return;
    // Ticks are collected by customer code before the list is cleared, so a customer keeps its
    // tick even when its row position changes.
    QSet<QString> ticked;
    for (const LetterRecipient& r : destinatariScelti())
        ticked.insert(r.code);
    m_clienti = letterRecipients(*db);
    // Signals are blocked while the list is rebuilt, so itemChanged does not recount on every row.
    // contaScelti runs once at the end.
    QSignalBlocker block(ui->destinatari);
    ui->destinatari->clear();
    for (int i = 0; i < m_clienti.size(); ++i) {
        const LetterRecipient& r = m_clienti[i];
        // A customer with no name shows as "(senza nome) " followed by its code. The last address
        // line is appended after " - ".
        QString text = r.name.isEmpty() ? QStringLiteral("(senza nome) ") + r.code : r.name;
        if (!r.address.isEmpty())
            text += QStringLiteral(" - ") + r.address.last();
        // The item is made whole before the list takes it, so the list hears of it once.
        auto* item = new QListWidgetItem(text);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(ticked.contains(r.code) ? Qt::Checked : Qt::Unchecked);
        // Each row keeps its index into m_clienti, so the search can hide rows while the selection
        // still maps back to the right customer.
        item->setData(Qt::UserRole, i);
        ui->destinatari->addItem(item);
    }
    // The current search is applied again to the new rows.
    filtra(ui->cerca->text());
    contaScelti();
}

void Mailing::filtra(const QString& text)
{
    const QString t = text.trimmed();
    for (int i = 0; i < ui->destinatari->count(); ++i) {
        QListWidgetItem* item = ui->destinatari->item(i);
        // A blank search shows every row. Otherwise a row stays visible only if its text contains
        // the search, ignoring case.
        item->setHidden(!t.isEmpty() && !item->text().contains(t, Qt::CaseInsensitive));
    }
}

QList<LetterRecipient> Mailing::destinatariScelti() const
{
    QList<LetterRecipient> out;
    for (int i = 0; i < ui->destinatari->count(); ++i) {
        const QListWidgetItem* item = ui->destinatari->item(i);
        const int index = item->data(Qt::UserRole).toInt();
        // An index outside m_clienti is skipped.
        if (item->checkState() == Qt::Checked && index >= 0 && index < m_clienti.size())
            out << m_clienti[index];
    }
    return out;
}

void Mailing::contaScelti()
{
    const qsizetype n = destinatariScelti().size();
    // The count text tells what printing will produce for zero, one or more recipients.
    ui->contaDestinatari->setText(n == 0 ? QStringLiteral("Nessun destinatario: la lettera si stampa una volta, così come è scritta.")
                                  : n == 1 ? QStringLiteral("1 destinatario: una lettera con il suo indirizzo.")
                                           : QStringLiteral("%1 destinatari: una lettera per ciascuno, con il suo indirizzo.").arg(n));
}

std::optional<QList<RecordedPage>> Mailing::pagine(QSizeF pageSize)
{
    const QString text = ui->testo->toPlainText();
    if (text.trimmed().isEmpty()) {
        msg().show(QString::fromUtf8(kVuoto), MsgIcon::Warning);
        ui->testo->setFocus();
        return std::nullopt;
    }
    // pageSize is in millimetres. With no recipients, drawLetters receives an empty list.
    RecordingSurface surface(pageSize);
    drawLetters(surface, layoutMostrato(), text, destinatariScelti());
    return surface.pages();
}

void Mailing::stampa()
{
    if (MainWindow::printerCount() == 0) {
        msg().error(QStringLiteral("Nessuna stampante installata!"));
        return;
    }
    // Printing uses the printer's own page size, while preview and PDF use A4.
    const auto pages = pagine(paperSize());
    if (!pages)
        return;
    if (printCopy(*pages, this) == PrintOutcome::Failed)
        msg().error(QStringLiteral("La stampante non ha accettato la stampa."));
}

void Mailing::anteprima()
{
    const auto pages = pagine(a4SizeMm());
    if (!pages)
        return;
    MainWindow* mw = MainWindow::instance();
    if (!mw)
        return;
    if (auto* preview = qobject_cast<AnteprimaStampa*>(mw->openWindow(QStringLiteral("video"))))
        preview->mostra(*pages);
}

void Mailing::salvaPdf()
{
    // The letter is checked before the file dialog, so an empty letter never asks for a file.
    if (ui->testo->toPlainText().trimmed().isEmpty()) {
        msg().show(QString::fromUtf8(kVuoto), MsgIcon::Warning);
        ui->testo->setFocus();
        return;
    }
    const QString file = askPdfFile(
        this, QStringLiteral("Lettera del %1.pdf").arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    if (file.isEmpty())
        return;
    const auto pages = pagine(a4SizeMm());
    if (!pages)
        return;
    const QString error = savePdf(*pages, file);
    if (!error.isEmpty()) {
        msg().error(error);
        return;
    }
    // With no recipients the letter is still written once, so the count reported starts at 1.
    const qsizetype n = std::max<qsizetype>(1, destinatariScelti().size());
    msg().info((n == 1 ? QStringLiteral("Lettera salvata in ") : QStringLiteral("%1 lettere salvate in ").arg(n))
               + QDir::toNativeSeparators(file));
}

} // namespace qv
