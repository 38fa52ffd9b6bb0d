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

LayoutEditor::LayoutEditor(LayoutKind family, QWidget* parent)
    // Layout names are not checked for uniqueness and a delete takes nothing else with it.
    : EditingWindow(EditedTable{}, parent)
    , m_family(family)
    , ui(std::make_unique<Ui::LayoutEditor>())
{
    ui->setupUi(this);
    const bool fiscal = family == LayoutKind::Fiscal;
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
// fiscal first-row element has a caption of its own for its left box ("Qt"). The boxes are made
// row by row across both halves, so that Tab follows the reading order.
void LayoutEditor::buildCoordinateBoxes()
{
    const std::vector<LayoutElement>& elements = layoutElements(m_family);
    auto* row = new QHBoxLayout(ui->coordinate);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(40);
    const auto validator = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), this);
    const size_t half = (elements.size() + 1) / 2;
    QGridLayout* grids[2];
    for (int part = 0; part < 2; ++part) {
        grids[part] = new QGridLayout;
        grids[part]->setHorizontalSpacing(8);
        grids[part]->setVerticalSpacing(4);
        auto* heading = new QLabel(QStringLiteral("Coordinate y, x"), ui->coordinate);
        heading->setObjectName(QStringLiteral("intestazione%1").arg(part + 1));
        QFont bold = heading->font();
        bold.setBold(true);
        heading->setFont(bold);
        grids[part]->addWidget(heading, 0, 0, 1, 4);
        row->addLayout(grids[part]);
    }
    row->addStretch(1);
    for (size_t i = 0; i < half; ++i) {
        for (size_t part = 0; part < 2; ++part) {
            const size_t index = part * half + i;
            if (index >= elements.size())
                continue;
            const LayoutElement& e = elements[index];
            QGridLayout* grid = grids[part];
            const int r = int(i) + 1;
            auto* caption = new QLabel(e.caption, ui->coordinate);
            grid->addWidget(caption, r, 0);
            for (int column = 1; column <= 2; ++column) {
                const QString& field = column == 1 ? e.topField : e.leftField;
                if (field.isEmpty())
                    continue;
                auto* box = new QLineEdit(ui->coordinate);
                box->setObjectName(field);
                box->setMaxLength(3);
                box->setValidator(validator);
                box->setFixedWidth(56);
                box->setAlignment(Qt::AlignRight);
                box->setProperty("inputKind", QStringLiteral("Integer"));
                box->setToolTip(column == 2 ? QStringLiteral("x in millimetri dal bordo sinistro del foglio (0-%1)")
                                                  .arg(int(layoutPageMm().width()) - 1)
                                            : QStringLiteral("y in millimetri dal bordo superiore del foglio (0-%1)")
                                                  .arg(int(layoutPageMm().height()) - 1));
                if (!caption->buddy())
                    caption->setBuddy(box);
                grid->addWidget(box, r, column);
                if (column == 2 && !e.leftCaption.isEmpty())
                    grid->addWidget(new QLabel(e.leftCaption, ui->coordinate), r, 3);
                bindField(box, field);
                m_boxes.insert(field, box);
            }
        }
    }
    for (QGridLayout* grid : grids) {
        grid->setColumnStretch(4, 1);
        grid->setRowStretch(int(half) + 1, 1);
    }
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
    // A layout that would put the rows, the number or the totals off the sheet is not stored.
    PrintLayout typed;
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        *typed.coordinate(it.key()) = it.value()->text().toInt();   // empty reads as 0, as the print reads it
    if (const auto p = layoutProblem(m_family, typed, layoutPageMm()))
        return SaveRefusal{QStringLiteral("Il modulo non entra nel foglio: %1.").arg(p->reason), MsgIcon::Error,
                           m_boxes.value(p->field)};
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
