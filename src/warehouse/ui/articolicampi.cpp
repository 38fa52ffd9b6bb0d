// The boxes of the articles window: each edit is read into the rule's structure, the rule runs,
// and what it wrote is shown again.

#include "warehouse/ui/articoli.h"
#include "warehouse/ui/boxhelpers.h"

#include "ui_articoli.h"

#include "frame/editing/codecheck.h"
#include "frame/editing/navigation.h"
#include "frame/parameters/parametersstore.h"
#include "platform/barcode.h"
#include "platform/messages.h"
#include "platform/picturefile.h"
#include "platform/numberformats.h"
#include "platform/ui/filedialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPixmap>
#include <QTimer>

namespace qv {

namespace {

QLineEdit* box(const QWidget* w, const char* base, int row)
{
    return w->findChild<QLineEdit*>(priceField(base, row));
}




} // namespace

void Articoli::collegaCampi()
{
    auto edited = [this](QLineEdit* b, ArticleField f) {
        connect(b, &QLineEdit::textEdited, this, [this, f] { m_sessione.edited(f); });
    };
    edited(ui->codice, ArticleField::Codice);
    edited(ui->CODICE_FORNITORE, ArticleField::CodiceFornitore);
    edited(ui->DESCRIZIONE, ArticleField::Descrizione);
    edited(ui->ESTESA, ArticleField::DescrEstesa);
    edited(ui->MODELLO, ArticleField::Modello);
    edited(ui->barcode, ArticleField::Barcode);

    // A new article that goes into stock: the stock code follows the article code.
    connect(ui->codice, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (inModifica() && m_sessione.newMark && m_sessione.withStock)
            ui->cod_mag->setText(t);
    });
    connect(ui->barcode, &QLineEdit::textChanged, this, &Articoli::disegnaBarcode);
    connect(ui->ALIQUOTA_IVA, &QLineEdit::textChanged, this, &Articoli::mostraAliquota);
    connect(ui->COSTO_ARTICOLO, &QLineEdit::textEdited, this, &Articoli::cambiatoCosto);
    for (int row = 0; row < kPriceRows; ++row) {
        connect(box(this, "RICARICO", row), &QLineEdit::textEdited, this, [this, row] { cambiatoRicarico(row); });
        connect(box(this, "SCONTO", row), &QLineEdit::textEdited, this, [this, row] { cambiatoSconto(row); });
        connect(box(this, "ARROTONDAMENTO", row), &QLineEdit::textEdited, this,
                [this, row] { cambiatoArrotondamento(row); });
        for (const char* base : {"RICARICO", "SCONTO", "ARROTONDAMENTO"})
            box(this, base, row)->installEventFilter(this);
    }
    for (int n = 1; n <= 4; ++n)
        connect(findChild<QAbstractButton*>(QStringLiteral("a%1").arg(n)), &QAbstractButton::clicked, this,
                [this, n] { sceltaAliquota(n); });

    connect(ui->TOT_QT_CARICATA, &QLineEdit::textEdited, this, &Articoli::caricoDigitato);
    for (QLineEdit* b : {ui->codice, ui->COSTO_ARTICOLO, ui->TOT_QT_CARICATA, ui->TOT_QT_SCARICATA, ui->COSTO_PRECEDENTE})
        b->installEventFilter(this);

    connect(ui->Combo1, &QComboBox::activated, this, &Articoli::fornitoreScelto);
    ui->trova->setMaxLength(kWarehouseSearchLength);
    connect(ui->trova, &QLineEdit::textEdited, this, &Articoli::cerca);
    connect(ui->inmagazzino, &QPushButton::clicked, this, &Articoli::aggiungiMagazzino);
    connect(ui->immagine, &QPushButton::clicked, this, &Articoli::scegliFoto);
    connect(ui->LEVA, &QPushButton::clicked, this, &Articoli::eliminaFoto);
    connect(ui->carico, &QCheckBox::clicked, this, &Articoli::flagCaricoCambiato);
}

// ------------------------------------------------------------------ reading and writing the boxes

PriceSheet Articoli::leggiListini() const
{
    PriceSheet s;
    s.costo = ui->COSTO_ARTICOLO->text();
    s.aliquota = ui->ALIQUOTA_IVA->text();
    for (int row = 0; row < kPriceRows; ++row) {
        PriceRow& r = s.righe[size_t(row)];
        r.ricarico = box(this, "RICARICO", row)->text();
        r.sconto = box(this, "SCONTO", row)->text();
        r.imponibile = box(this, "IMPONIBILE", row)->text();
        r.importoIva = box(this, "IMPORTO_IVA", row)->text();
        r.totaleIvato = box(this, "TOTALE_IVATO", row)->text();
        r.arrotondamento = box(this, "ARROTONDAMENTO", row)->text();
        r.prezzoVendita = box(this, "PREZZO_VENDITA", row)->text();
    }
    return s;
}

void Articoli::scriviListini(const PriceSheet& s)
{
    m_aggiornando = true;
    setIfChanged(ui->COSTO_ARTICOLO, s.costo);
    setIfChanged(ui->ALIQUOTA_IVA, s.aliquota);
    for (int row = 0; row < kPriceRows; ++row) {
        const PriceRow& r = s.righe[size_t(row)];
        setIfChanged(box(this, "RICARICO", row), r.ricarico);
        setIfChanged(box(this, "SCONTO", row), r.sconto);
        setIfChanged(box(this, "IMPONIBILE", row), r.imponibile);
        setIfChanged(box(this, "IMPORTO_IVA", row), r.importoIva);
        setIfChanged(box(this, "TOTALE_IVATO", row), r.totaleIvato);
        setIfChanged(box(this, "ARROTONDAMENTO", row), r.arrotondamento);
        setIfChanged(box(this, "PREZZO_VENDITA", row), r.prezzoVendita);
    }
    m_aggiornando = false;
}

ArticleRecord Articoli::leggiArticolo() const
{
    ArticleRecord a;
    a.codice = ui->codice->text();
    a.descrizione = ui->DESCRIZIONE->text();
    a.descrEstesa = ui->ESTESA->text();
    a.modello = ui->MODELLO->text();
    a.codiceFornitore = ui->CODICE_FORNITORE->text();
    a.barcode = ui->barcode->text();
    a.prezzi = leggiListini();
    return a;
}

StockBoxes Articoli::leggiMagazzino() const
{
    StockBoxes b;
    b.codMag = ui->cod_mag->text();
    b.ubicazione = ui->ubicazione->text();
    b.qtPresente = ui->QT_PRESENTE->text();
    b.totQtCaricata = ui->TOT_QT_CARICATA->text();
    b.totQtScaricata = ui->TOT_QT_SCARICATA->text();
    b.qtMinima = ui->QT_MINIMA->text();
    b.costoPrecedente = ui->COSTO_PRECEDENTE->text();
    b.valQtIniziale = ui->VAL_QT_INIZIALE->text();
    b.valQtCaricato = ui->VAL_QT_CARICATO->text();
    b.valQtScaricato = ui->VAL_QT_SCARICATO->text();
    return b;
}

void Articoli::mostraFigure(const StockFigures& f, bool abilitaSalva)
{
    m_aggiornando = true;
    showStockFigures(this, f);
    m_aggiornando = false;
    if (abilitaSalva && f.enablesSalva && operazioneInCorso())
        recordButton(QStringLiteral("sav"))->setEnabled(true);
    mostraAttesaSalva();
}

// ------------------------------------------------------------------ the price chain

void Articoli::eseguiPasso(const PriceStep& step)
{
    tell(step.notice);
    if (step.focus == PriceFocus::Costo)
        focusLater(ui->COSTO_ARTICOLO);
}

void Articoli::cambiatoCosto()
{
    if (!inModifica() || m_aggiornando)
        return;
    m_sessione.edited(ArticleField::Costo);
    PriceSheet s = leggiListini();
    const PriceStep step = costKeyed(s);
    scriviListini(s);
    eseguiPasso(step);
    if (m_sessione.panel.active())
        mostraFigure(m_sessione.panel.costChanged(leggiMagazzino().input(ui->COSTO_ARTICOLO->text())).figures, false);
}

void Articoli::cambiatoRicarico(int row)
{
    if (!inModifica() || m_aggiornando)
        return;
    m_sessione.edited(ArticleField::Ricarico);
    PriceSheet s = leggiListini();
    const PriceStep step = markupKeyed(s, row);
    scriviListini(s);
    eseguiPasso(step);
}

void Articoli::cambiatoSconto(int row)
{
    if (!inModifica() || m_aggiornando)
        return;
    m_sessione.edited(ArticleField::Sconto);
    PriceSheet s = leggiListini();
    const PriceStep step = discountKeyed(s, row);
    scriviListini(s);
    eseguiPasso(step);
}

void Articoli::cambiatoArrotondamento(int row)
{
    if (!inModifica() || m_aggiornando)
        return;
    m_sessione.edited(ArticleField::Arrotondamento);
    PriceSheet s = leggiListini();
    const PriceStep step = roundedTotalKeyed(s, row);
    scriviListini(s);
    eseguiPasso(step);
}

void Articoli::sceltaAliquota(int n)
{
    if (!inModifica() || n < 1 || n > 4)
        return;
    m_sessione.edited(ArticleField::Aliquota);
    PriceSheet s = leggiListini();
    const PriceStep step = vatRateChosen(s, m_aliquote[n - 1]);
    scriviListini(s);
    eseguiPasso(step);
}

void Articoli::mostraAliquota()
{
    const QString rate = ui->ALIQUOTA_IVA->text().trimmed();
    for (int row = 1; row <= kPriceRows; ++row)
        if (auto* l = findChild<QLabel*>(QStringLiteral("ivaL%1").arg(row)))
            l->setText(rate);
}

// ------------------------------------------------------------------ the stock panel

void Articoli::caricoDigitato()
{
    if (!inModifica() || m_aggiornando || !m_sessione.panel.active())
        return;
    m_sessione.panel.loadKeyed();
    // The figures follow each key; "Salva" waits until the load is confirmed with Enter.
    mostraFigure(m_sessione.panel.figures(leggiMagazzino().input(ui->COSTO_ARTICOLO->text())), false);
}

void Articoli::passoMagazzino(const StockStep& step, bool abilitaSalva)
{
    tell(step.notice);
    mostraFigure(step.figures, abilitaSalva);
    if (step.annulla) {
        onAnnulla();
        return;
    }
    if (step.focus == StockFocus::Carico)
        focusLater(ui->TOT_QT_CARICATA);
    else if (step.focus == StockFocus::Scarico)
        focusLater(ui->TOT_QT_SCARICATA);
}

void Articoli::uscitoCodice()
{
    // Leaving the code of a new article: a code already in the archive shows the red label.
    Database* db = motoreDb().database();
    if (!db || !inModifica() || !m_sessione.newMark)
        return;
    const QString code = ui->codice->text();
    const bool used = !code.trimmed().isEmpty() && codeInUse(*db, QStringLiteral("ARTICOLI_EURO"), code);
    if (used && !ui->BarC_0->isVisible())
        beep();
    ui->BarC_0->setVisible(used);
}

bool Articoli::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type t = event->type();
    if (t != QEvent::FocusIn && t != QEvent::FocusOut && t != QEvent::KeyPress)
        return EditingWindow::eventFilter(watched, event);
    auto* b = qobject_cast<QLineEdit*>(watched);
    if (!b || !inModifica() || ((t == QEvent::FocusIn || t == QEvent::FocusOut) && !userFocus(event)))
        return EditingWindow::eventFilter(watched, event);
    const QString name = b->objectName();
    const bool enter = t == QEvent::KeyPress
                       && (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent*>(event)->key() == Qt::Key_Enter);
    const StockInput in = leggiMagazzino().input(ui->COSTO_ARTICOLO->text());
    StockPanel& panel = m_sessione.panel;

    // A number box entered is selected whole, so that typing replaces its "0".
    const bool numero = name.startsWith(QLatin1String("RICARICO")) || name.startsWith(QLatin1String("SCONTO"))
                        || name.startsWith(QLatin1String("ARROTONDAMENTO")) || b == ui->COSTO_ARTICOLO;
    if (numero && t == QEvent::FocusIn && !b->isReadOnly())
        QTimer::singleShot(0, b, [b] { b->selectAll(); });

    if (name.startsWith(QLatin1String("RICARICO")) || name.startsWith(QLatin1String("SCONTO"))) {
        if (t == QEvent::FocusOut) {
            QString text = b->text();
            markupOrDiscountLeft(text);
            setIfChanged(b, text);
        } else if (t == QEvent::FocusIn && name.startsWith(QLatin1String("RICARICO"))
                   && markupEntered(leggiListini()) == PriceFocus::Costo) {
            focusLater(ui->COSTO_ARTICOLO);
        }
    } else if (b == ui->codice && t == QEvent::FocusOut) {
        uscitoCodice();
    } else if (b == ui->COSTO_PRECEDENTE && t == QEvent::FocusOut) {
        // Grouped thousands; the decimals typed stay.
        const QString text = b->text().trimmed();
        if (const auto d = Decimal::parse(text)) {
            const bool whole = d->rounded(0) == *d;
            setIfChanged(b, whole ? formatPattern(*d, u"###,###") : d->toItalianGrouped(std::max(2, d->scale())));
        }
    } else if (panel.active() && b == ui->TOT_QT_CARICATA) {
        if (enter)
            passoMagazzino(panel.loadConfirmed(in));
        else if (t == QEvent::FocusOut)
            passoMagazzino(panel.loadLeft(in), false);
        else if (t == QEvent::FocusIn)
            QTimer::singleShot(0, b, [b] { b->selectAll(); });
    } else if (panel.active() && b == ui->TOT_QT_SCARICATA) {
        if (t == QEvent::FocusIn)
            passoMagazzino(panel.unloadEntered(in));
        else if (enter)
            passoMagazzino(panel.unloadConfirmed(in));
    }
    return EditingWindow::eventFilter(watched, event);
}

// ------------------------------------------------------------------ supplier list, barcode, photo

void Articoli::fornitoreScelto(int index)
{
    if (!inModifica() || index < 0)
        return;
    ui->CODICE_FORNITORE->setText(supplierOfItem(ui->Combo1->itemText(index)));
    m_sessione.edited(ArticleField::CodiceFornitore);
}

void Articoli::disegnaBarcode()
{
    const QImage img = code128Image(ui->barcode->text().trimmed().toUpper(), ui->imagebar->size());
    if (img.isNull())
        ui->imagebar->clear();
    else
        ui->imagebar->setPixmap(QPixmap::fromImage(img));
}

void Articoli::scegliFoto()
{
    const QString path = openFile(this, {.purpose = QStringLiteral("foto"), .title = QStringLiteral("Foto dell'articolo"),
                                         .filter = QStringLiteral("Immagini (*.bmp *.jpg *.jpeg *.png *.gif)")});
    if (!path.isEmpty())
        caricaFoto(path);
}

void Articoli::caricaFoto(const QString& path)
{
    if (const auto bytes = readPictureFile(path)) {
        m_foto = *bytes;
        mostraFoto();
    }
}

void Articoli::eliminaFoto()
{
    if (!confirmPictureRemoval(m_foto))
        return;
    m_foto.clear();
    mostraFoto();
}

void Articoli::mostraFoto()
{
    QPixmap pix;
    if (!m_foto.isEmpty())
        pix.loadFromData(m_foto);
    if (pix.isNull())
        ui->fotoANA->clear();
    else
        ui->fotoANA->setPixmap(pix.scaled(ui->fotoANA->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Articoli::flagCaricoCambiato(bool on)
{
    // The box is bound to the parameters' FLAG_ARTICOLI: a tick by the user is stored.
    Database* db = motoreDb().database();
    if (operazioneInCorso() || !m_parametriPresenti || !db)
        return;
    QString error;
    if (!storeFlagArticoli(*db, on, &error)) {
        msg().error(QStringLiteral("Impossibile memorizzare la scelta \"Attiva operazioni Magazzino\": ") + error);
        const QSignalBlocker block(ui->carico);
        ui->carico->setChecked(!on);
    }
}

} // namespace qv
