#include "frame/ui/parametri.h"

#include "ui_parametri.h"

#include "frame/editing/editmessages.h"
#include "frame/programstate.h"
#include "frame/ui/keyvalidator.h"
#include "frame/ui/taborder.h"
#include "platform/messages.h"

#include <QColorDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace qv {

namespace {

QString rgb(const QColor& c)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(c.red()).arg(c.green()).arg(c.blue());
}

// The .ui names of a control array carry "_" for the index ("collor_1"); the program names
// them as the rest of the program does ("collor(1)").
void renameArrayControl(QWidget* window, const QString& name)
{
    QString uiName = name;
    uiName.replace(QLatin1Char('('), QLatin1Char('_')).remove(QLatin1Char(')'));
    if (auto* w = window->findChild<QWidget*>(uiName))
        w->setObjectName(name);
}

} // namespace

Parametri::Parametri(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Parametri>())
    , m_motore(state().DB_PRINCIPALE)
{
    ui->setupUi(this);
    ordinaTabulazione(this);
    setObjectName(QStringLiteral("parametri"));
    state().FORM_CORRENTE = this;
    sfondoFinestra(this);
    KeyValidator::attachAll(this);

    const auto addSwatches = [this](const QList<Swatch>& list, Group g) {
        for (const Swatch& s : list) {
            renameArrayControl(this, s.name);
            auto* label = findChild<QLabel*>(s.name);
            if (!label)
                continue;
            label->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid rgb(60,60,60); }").arg(rgb(s.color)));
            label->setCursor(Qt::PointingHandCursor);
            label->installEventFilter(this);
            m_swatches.insert(label, {g, s.color});
        }
    };
    addSwatches(textSwatches(), Group::Testo);
    addSwatches(fieldSwatches(), Group::Campo);
    addSwatches(labelSwatches(), Group::Label);

    ui->europa->installEventFilter(this);
    connect(ui->sav, &QPushButton::clicked, this, &Parametri::applica);
    connect(ui->SSCommand4, &QPushButton::clicked, this, &Parametri::coloriPredefiniti);
    connect(ui->SSCommand1, &QPushButton::clicked, this, [this] { personalizzato(Group::Testo); });
    connect(ui->SSCommand2, &QPushButton::clicked, this, [this] { personalizzato(Group::Campo); });
    connect(ui->SSCommand3, &QPushButton::clicked, this, [this] { personalizzato(Group::Label); });

    m_shownText = defaultTextColor();
    m_shownField = defaultFieldColor();
    m_shownLabel = defaultLabelColor();
    showOnSamples();
}

Parametri::~Parametri() = default;

void Parametri::onActivated()
{
    // The record is opened once: a later activation keeps what the user has typed and chosen.
    if (m_opened)
        return;
    m_opened = true;

    m_pending = PendingColors::defaults();
    if (state().PARAMETRI_MANCANTI) {
        m_shownText = *m_pending.testo;
        m_shownField = *m_pending.campo;
        m_shownLabel = *m_pending.label;
        showOnSamples();
        showOnTextBoxes(m_shownText, m_shownField);
    }

    m_motore.setDatabase(state().DB_PRINCIPALE);
    openParametersForEditing(m_motore);
    toBoxes(readParameters(m_motore));

    if (Database* db = state().DB_PRINCIPALE) {
        const StoredColors stored = readStoredColors(*db);
        if (stored.testo)
            m_shownText = *stored.testo;
        if (stored.campo)
            m_shownField = *stored.campo;
        if (stored.label)
            m_shownLabel = *stored.label;
        showOnSamples();
    }
}

bool Parametri::eventFilter(QObject* o, QEvent* e)
{
    if (o == ui->europa && e->type() == QEvent::KeyRelease) {
        const QString text = ui->europa->text();
        if (text.contains(QLatin1Char(','))) {
            const QString cut = cutHourlyRate(text);
            if (cut != text)
                ui->europa->setText(cut);
            ui->europa->setCursorPosition(int(ui->europa->text().size()));
        }
    } else if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton) {
        const auto it = m_swatches.constFind(o);
        if (it != m_swatches.constEnd()) {
            choose(it->first, it->second);
            return true;
        }
    }
    return WorkWindow::eventFilter(o, e);
}

void Parametri::choose(Group g, const QColor& c)
{
    switch (g) {
    case Group::Testo:
        m_pending.testo = c;
        m_shownText = c;
        break;
    case Group::Campo:
        m_pending.campo = c;
        m_shownField = c;
        break;
    case Group::Label:
        m_pending.label = c;
        m_shownLabel = c;
        break;
    }
    showOnSamples();
}

void Parametri::personalizzato(Group g)
{
    const QColor initial = g == Group::Testo ? m_shownText : g == Group::Campo ? m_shownField : m_shownLabel;
    const QColor c = QColorDialog::getColor(initial, this);
    if (c.isValid())
        choose(g, c);
}

void Parametri::coloriPredefiniti()
{
    m_pending = PendingColors::defaults();
    m_shownText = *m_pending.testo;
    m_shownField = *m_pending.campo;
    m_shownLabel = *m_pending.label;
    showOnSamples();
    showOnTextBoxes(m_shownText, m_shownField);
}

void Parametri::showOnSamples()
{
    ui->esempio->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; font-weight: bold; border: 1px solid rgb(60,60,60); }")
                                   .arg(rgb(m_shownText), rgb(m_shownField)));
    ui->sample->setStyleSheet(QStringLiteral("QLabel { color: %1; font-weight: bold; border: 1px solid rgb(60,60,60); }")
                                  .arg(rgb(m_shownLabel)));
}

void Parametri::showOnTextBoxes(const QColor& text, const QColor& field)
{
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setStyleSheet(QStringLiteral("QLineEdit { color: %1; background-color: %2; }").arg(rgb(text), rgb(field)));
}

ProcedureParameters Parametri::fromBoxes() const
{
    ProcedureParameters p;
    p.tariffaOraria = ui->europa->text();
    p.iva1 = ui->I1->text();
    p.iva2 = ui->I2->text();
    p.iva3 = ui->I3->text();
    p.iva4 = ui->I4->text();
    p.codiceManodopera = ui->cm->text();
    p.sconto1 = ui->Text1->text();
    p.sconto2 = ui->Text2->text();
    p.sconto3 = ui->Text3->text();
    p.flagScarico = ui->SCARICO_AUTO->isChecked();
    p.aliquotaArticolo = ui->ALIQUOTA_ARTICOLO->isChecked();
    return p;
}

void Parametri::toBoxes(const ProcedureParameters& p)
{
    ui->europa->setText(p.tariffaOraria);
    ui->I1->setText(p.iva1);
    ui->I2->setText(p.iva2);
    ui->I3->setText(p.iva3);
    ui->I4->setText(p.iva4);
    ui->cm->setText(p.codiceManodopera);
    ui->Text1->setText(p.sconto1);
    ui->Text2->setText(p.sconto2);
    ui->Text3->setText(p.sconto3);
    ui->SCARICO_AUTO->setChecked(p.flagScarico);
    ui->ALIQUOTA_ARTICOLO->setChecked(p.aliquotaArticolo);
}

void Parametri::applica()
{
    ProcedureParameters p = fromBoxes();
    const ParametersCheck check = checkParameters(p);
    ui->I2->setText(p.iva2);
    ui->I3->setText(p.iva3);
    ui->I4->setText(p.iva4);
    if (!check.ok()) {
        msg().show(check.message, MsgIcon::Error, MsgButtons::Ok);
        for (QLineEdit* box : findChildren<QLineEdit*>())
            box->setReadOnly(false);
        QLineEdit* box = check.field == ParametersField::TariffaOraria ? ui->europa
            : check.field == ParametersField::Iva1                    ? ui->I1
                                                                      : ui->cm;
        box->setFocus();
        return;
    }

    ui->sav->setEnabled(false);
    if (m_motore.editMode() == RecordSet::EditMode::None)
        openParametersForEditing(m_motore);
    QString error;
    if (!storeParameters(m_motore, p, m_pending, &error)) {
        // Nothing was stored: the window stays open with what the user typed and chose.
        msg().error(saveFailureText(error));
        ui->sav->setEnabled(true);
        return;
    }
    m_motore.refresh();
    applicaColori(this);
    closeWindow();
}

} // namespace qv
