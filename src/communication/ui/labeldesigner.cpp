/*
 * Edits a label project in a dialog with a live preview of the first sheet. The constructor fills
 * the combo boxes from the table's columns and shows the project with mostraProgetto. Only after
 * that does it wire every spin box, combo box, check box and text edit to aggiorna. aggiorna reads
 * the controls back through progetto, checks them with checkLabelProject, updates the error line
 * and redraws the sheet. m_filling keeps aggiorna quiet while mostraProgetto sets the controls one
 * by one. Salva accepts only when problema is empty, and the caller then reads progetto.
 */
#include "communication/ui/labeldesigner.h"

#include "ui_labeldesigner.h"

#include "frame/ui/taborder.h"
#include "platform/drawing/recordingsurface.h"

#include <QLocale>
#include <QScrollBar>

namespace qv {

namespace {

// These are the first entries of the barcode and picture boxes. Index 0 stands for no field:
// mostraProgetto falls back to it, and progetto turns it into an empty string.
const QString kNessuno = QStringLiteral("(nessuno)");
const QString kNessuna = QStringLiteral("(nessuna)");

} // namespace

LabelDesigner::LabelDesigner(LabelKind kind, const LabelProject& project, const QStringList& columns,
                             const QStringList& pictureColumns, const QList<LabelValues>& samples, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::LabelDesigner>())
    , m_kind(kind)
    , m_samples(samples)
{
    ui->setupUi(this);
    setWindowTitle(kind == LabelKind::Clienti ? QStringLiteral("Disegno etichette - Clienti")
                                              : QStringLiteral("Disegno etichette - Articoli"));
    // Every number box is a QDoubleSpinBox (whole numbers with no decimals), so that they all look
    // alike under the window's style sheet. Measures are written the Italian way whatever the
    // system says.
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    // findChildren searches the whole form, so every spin box, however nested, gets the Italian
    // locale with its decimal comma.
    for (QAbstractSpinBox* box : findChildren<QAbstractSpinBox*>())
        box->setLocale(italian);
    ui->carattere->addItems({QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("Courier New"),
                             QStringLiteral("Tahoma"), QStringLiteral("Verdana")});
    ui->codiceBarre->addItem(kNessuno);
    ui->immagine->addItem(kNessuna);
    // A column listed in pictureColumns (compared ignoring case) goes only to the picture box.
    // Every other column becomes both an insertable field and a barcode choice.
    for (const QString& c : columns) {
        if (pictureColumns.contains(c, Qt::CaseInsensitive)) {
            ui->immagine->addItem(c);
            continue;   // a picture is no text and no barcode
        }
        ui->campi->addItem(c);
        ui->codiceBarre->addItem(c);
    }
    ui->errore->setStyleSheet(QStringLiteral("color: rgb(180,0,0); font-weight: bold;"));
    ui->anteprima->setZoom(0.42);
    ordinaTabulazione(this);

    // The project is filled in before the connections below exist, so this fill triggers no
    // per-control redraws. mostraProgetto still ends with a single aggiorna of its own.
    mostraProgetto(project);

    // These loops reach every spin box and combo box in the form, the font, barcode and picture
    // boxes included. A new control of these types redraws the preview with no extra wiring.
    for (QDoubleSpinBox* box : findChildren<QDoubleSpinBox*>())
        connect(box, &QDoubleSpinBox::valueChanged, this, &LabelDesigner::aggiorna);
    for (QComboBox* box : findChildren<QComboBox*>())
        connect(box, &QComboBox::currentIndexChanged, this, &LabelDesigner::aggiorna);
    for (QCheckBox* box : {ui->grassetto, ui->corsivo})
        connect(box, &QCheckBox::toggled, this, &LabelDesigner::aggiorna);
    connect(ui->testo, &QPlainTextEdit::textChanged, this, &LabelDesigner::aggiorna);
    connect(ui->titoloProgetto, &QLineEdit::textChanged, this, &LabelDesigner::aggiorna);
    connect(ui->campi, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { inserisciCampo(item->text()); });
    // The project is checked again here, although aggiorna already disables the button while a
    // problem shows.
    connect(ui->salva, &QPushButton::clicked, this, [this] {
        if (problema().isEmpty())
            accept();
    });
    connect(ui->annulla, &QPushButton::clicked, this, &QDialog::reject);
    // Every control is replaced with this kind's default project. Nothing is stored until Salva.
    connect(ui->predefinito, &QPushButton::clicked, this, [this] { mostraProgetto(defaultLabelProject(m_kind)); });
}

LabelDesigner::~LabelDesigner() = default;

void LabelDesigner::mostraProgetto(const LabelProject& p)
{
    m_filling = true;
    ui->titoloProgetto->setText(p.titolo);
    ui->paginaLarghezza->setValue(p.pagina.width());
    ui->paginaAltezza->setValue(p.pagina.height());
    ui->colonne->setValue(p.colonne);
    ui->righe->setValue(p.righe);
    ui->etichettaLarghezza->setValue(p.etichetta.width());
    ui->etichettaAltezza->setValue(p.etichetta.height());
    ui->margineSopra->setValue(p.margineSopra);
    ui->margineSinistro->setValue(p.margineSinistro);
    ui->spazioOrizzontale->setValue(p.spazioOrizzontale);
    ui->spazioVerticale->setValue(p.spazioVerticale);
    ui->rientro->setValue(p.rientro);
    // The project's font is added when it is not among the five listed, so that setCurrentText has
    // an item to select.
    if (ui->carattere->findText(p.carattere.name) < 0)
        ui->carattere->addItem(p.carattere.name);
    ui->carattere->setCurrentText(p.carattere.name);
    ui->punti->setValue(p.carattere.points);
    ui->grassetto->setChecked(p.carattere.bold);
    ui->corsivo->setChecked(p.carattere.italic);
    ui->testo->setPlainText(p.righeTesto.join(QLatin1Char('\n')));
    // The barcode field is matched ignoring case (MatchFixedString). An empty or unknown name
    // falls back to index 0, so a project naming a column the table lacks shows no barcode.
    const int barcode = ui->codiceBarre->findText(p.campoCodiceBarre, Qt::MatchFixedString);
    ui->codiceBarre->setCurrentIndex(p.campoCodiceBarre.isEmpty() || barcode < 0 ? 0 : barcode);
    ui->altezzaCodice->setValue(p.altezzaCodiceBarre);
    const int picture = ui->immagine->findText(p.campoImmagine, Qt::MatchFixedString);
    ui->immagine->setCurrentIndex(p.campoImmagine.isEmpty() || picture < 0 ? 0 : picture);
    // m_filling is cleared before the single aggiorna, so the preview and the error line reflect
    // the whole project at once.
    m_filling = false;
    aggiorna();
}

LabelProject LabelDesigner::progetto() const
{
    LabelProject p;
    p.titolo = ui->titoloProgetto->text().trimmed();
    p.pagina = QSizeF(ui->paginaLarghezza->value(), ui->paginaAltezza->value());
    // The spin boxes hold doubles, and the counts are truncated to int.
    p.colonne = int(ui->colonne->value());
    p.righe = int(ui->righe->value());
    p.etichetta = QSizeF(ui->etichettaLarghezza->value(), ui->etichettaAltezza->value());
    p.margineSopra = ui->margineSopra->value();
    p.margineSinistro = ui->margineSinistro->value();
    p.spazioOrizzontale = ui->spazioOrizzontale->value();
    p.spazioVerticale = ui->spazioVerticale->value();
    p.rientro = ui->rientro->value();
    p.carattere.name = ui->carattere->currentText();
    p.carattere.points = ui->punti->value();
    p.carattere.bold = ui->grassetto->isChecked();
    p.carattere.italic = ui->corsivo->isChecked();
    // Trailing blank lines are dropped. For example, "A\nB\n" splits into three lines and keeps
    // two, and an empty text gives no lines at all.
    p.righeTesto = ui->testo->toPlainText().split(QLatin1Char('\n'));
    while (!p.righeTesto.isEmpty() && p.righeTesto.last().trimmed().isEmpty())
        p.righeTesto.removeLast();
    // Index 0 is the "none" entry, stored as an empty field name.
    p.campoCodiceBarre = ui->codiceBarre->currentIndex() > 0 ? ui->codiceBarre->currentText() : QString();
    p.altezzaCodiceBarre = ui->altezzaCodice->value();
    p.campoImmagine = ui->immagine->currentIndex() > 0 ? ui->immagine->currentText() : QString();
    return p;
}

QString LabelDesigner::problema() const
{
    return checkLabelProject(progetto());
}

void LabelDesigner::aggiorna()
{
    if (m_filling)
        return;
    const LabelProject p = progetto();
    const QString problem = checkLabelProject(p);
    ui->salva->setEnabled(problem.isEmpty());
    if (!problem.isEmpty()) {
        QString text = problem;
        // The checker's message gets a capital first letter and a final full stop. The problem is
        // non-empty here, so text[0] exists.
        text[0] = text[0].toUpper();
        ui->errore->setText(text + QLatin1Char('.'));
    } else {
        // Placeholders that name no field show on the labels as written: say so here too.
        QStringList unknown;
        // Each placeholder the text uses is looked up, ignoring case, first among the text fields
        // and then among the picture box entries. Only a name found in neither is listed.
        for (const QString& f : labelFields(p)) {
            bool found = false;
            for (int i = 0; i < ui->campi->count() && !found; ++i)
                found = ui->campi->item(i)->text().compare(f, Qt::CaseInsensitive) == 0;
            if (!found && ui->immagine->findText(f, Qt::MatchFixedString) < 0)
                unknown << f;
        }
        ui->errore->setText(unknown.isEmpty() ? QString()
                                              : QStringLiteral("Campi sconosciuti, stampati come sono scritti: ")
                                                    + unknown.join(QStringLiteral(", ")));
    }
    // The first sheet as it will print (still drawn when it cannot, so the user sees why).
    RecordingSurface surface(p.pagina);
    // While the project has a problem, the sheet is drawn without sample records and shows only
    // the layout.
    drawLabelSheetPreview(surface, p, problem.isEmpty() ? m_samples : QList<LabelValues>());
    ui->anteprima->setPage(surface.pages().value(0));
    ui->anteprima->resize(ui->anteprima->sizeHint());
}

void LabelDesigner::inserisciCampo(const QString& field)
{
    // The field goes in at the cursor as {FIELD}. Focus then returns to the text so typing can go
    // on there.
    ui->testo->insertPlainText(QLatin1Char('{') + field + QLatin1Char('}'));
    ui->testo->setFocus();
}

} // namespace qv
