#include "printing/ui/layouteditor.h"

#include "ui_layouteditor.h"

#include "frame/ui/taborder.h"
#include "platform/messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace qv {

LayoutEditor::LayoutEditor(LayoutFamily family, QWidget* parent)
    // Layout names are not checked for uniqueness and a delete takes nothing else with it.
    : EditingWindow(EditedTable{}, parent)
    , m_family(family)
    , ui(std::make_unique<Ui::LayoutEditor>())
{
    ui->setupUi(this);
    const bool fiscal = family == LayoutFamily::Fiscal;
    setObjectName(fiscal ? QStringLiteral("moduli_fiscali") : QStringLiteral("stampe_prev"));
    setWindowTitle(fiscal ? QStringLiteral("Moduli di Stampa") : QStringLiteral("Moduli di stampa"));
    ui->titolo->setText(fiscal ? QStringLiteral("Modulo doc. Fiscali") : QStringLiteral("Modulo preventivi"));
    buildCoordinateBoxes();
    ordinaTabulazione(this);
    setCodeField(ui->MODULO);   // the focus at "Nuovo"
    setCodeCheck(CodeCheck::Mai);
    connect(ui->PRED, &QPushButton::clicked, this, &LayoutEditor::applicaPredefiniti);
    setupEditing();
    ui->PRED->setEnabled(false);
    apriOrigine(layoutTable(family));
}

LayoutEditor::~LayoutEditor() = default;

// Two halves side by side, each under its heading "Coordinate y, x": a caption, the top box and
// the left box per element. An element with one coordinate only leaves the other cell empty; the
// fiscal first-row element has a caption of its own for its left box ("Qt").
void LayoutEditor::buildCoordinateBoxes()
{
    const std::vector<LayoutElement>& elements = layoutElements(m_family);
    auto* row = new QHBoxLayout(ui->coordinate);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(40);
    const auto validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    const size_t half = (elements.size() + 1) / 2;
    for (size_t part = 0; part < 2; ++part) {
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        auto* heading = new QLabel(QStringLiteral("Coordinate y, x"), ui->coordinate);
        heading->setObjectName(QStringLiteral("intestazione%1").arg(part + 1));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grid->addWidget(heading, 0, 0, 1, 4);
        int r = 1;
        for (size_t i = part * half; i < std::min(elements.size(), (part + 1) * half); ++i, ++r) {
            const LayoutElement& e = elements[i];
            auto* caption = new QLabel(e.caption, ui->coordinate);
            grid->addWidget(caption, r, 0);
            int column = 1;
            for (const QString& field : {e.topField, e.leftField}) {
                const int at = column++;
                if (field.isEmpty())
                    continue;
                if (field == e.leftField && !e.leftCaption.isEmpty())
                    grid->addWidget(new QLabel(e.leftCaption, ui->coordinate), r, 3);
                auto* box = new QLineEdit(ui->coordinate);
                box->setObjectName(field);
                box->setMaxLength(3);
                box->setValidator(validator);
                box->setFixedWidth(56);
                box->setAlignment(Qt::AlignRight);
                box->setProperty("inputKind", QStringLiteral("Integer"));
                box->setToolTip(field.endsWith(QLatin1String("LEFT")) ? QStringLiteral("x in millimetri (0-999)")
                                                                      : QStringLiteral("y in millimetri (0-999)"));
                caption->setBuddy(caption->buddy() ? caption->buddy() : box);
                grid->addWidget(box, r, at);
                bindField(box, field);
                m_boxes.insert(field, box);
            }
        }
        grid->setColumnStretch(4, 1);
        grid->setRowStretch(r, 1);
        row->addLayout(grid);
    }
    row->addStretch(1);
}

QLineEdit* LayoutEditor::coordinateBox(const QString& field) const
{
    return m_boxes.value(field.toUpper(), nullptr);
}

void LayoutEditor::applicaPredefiniti()
{
    if (!operazioneInCorso())
        return;
    for (const LayoutElement& e : layoutElements(m_family)) {
        if (!e.topField.isEmpty())
            m_boxes.value(e.topField)->setText(QString::number(e.defaultTop));
        if (!e.leftField.isEmpty())
            m_boxes.value(e.leftField)->setText(QString::number(e.defaultLeft));
    }
}

void LayoutEditor::aggiornaPredefiniti()
{
    ui->PRED->setEnabled(operazioneInCorso());
}

void LayoutEditor::onNuovo()
{
    EditingWindow::onNuovo();
    aggiornaPredefiniti();
}

void LayoutEditor::onModifica()
{
    EditingWindow::onModifica();
    aggiornaPredefiniti();
    if (operazioneInCorso())
        ui->MODULO->setFocus();
}

void LayoutEditor::onSalva()
{
    EditingWindow::onSalva();
    aggiornaPredefiniti();
}

void LayoutEditor::onAnnulla()
{
    EditingWindow::onAnnulla();
    aggiornaPredefiniti();
}

void LayoutEditor::onElimina()
{
    // The stored name, compared exactly: "predefinito" or " Predefinito" may go.
    const QString stored = motoreDb().eof() || motoreDb().bof() ? QString() : motoreDb().text(QStringLiteral("MODULO"));
    if (isProtectedLayout(m_family, stored)) {
        msg().error(QStringLiteral("E' sconsigliabile cancellare le impostazioni predefinite!"));
        return;
    }
    EditingWindow::onElimina();
}

std::optional<SaveRefusal> LayoutEditor::controllaCampi()
{
    if (ui->MODULO->text().trimmed().isEmpty())
        return SaveRefusal{QStringLiteral("Il campo Salva con nome non puo' essere vuoto!"), MsgIcon::Error, ui->MODULO};
    return std::nullopt;
}

bool LayoutEditor::scriviCampi(RecordSet& ds)
{
    // The family's stamp, so that the layout is listed for its own documents only.
    return ds.setValue(QStringLiteral("MODELLO"), layoutModel(m_family));
}

void LayoutEditor::annullaPerChiusura()
{
    EditingWindow::annullaPerChiusura();
    aggiornaPredefiniti();
}

void LayoutEditor::onActivated()
{
    EditingWindow::onActivated();
    aggiornaPredefiniti();
}

} // namespace qv
