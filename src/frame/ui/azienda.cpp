#include "frame/ui/azienda.h"

#include "ui_azienda.h"

#include "frame/parameters/companydata.h"
#include "frame/programstate.h"
#include "frame/ui/taborder.h"
#include "platform/messages.h"
#include "platform/picturefile.h"
#include "platform/ui/filedialogs.h"

#include <QFile>
#include <QFileInfo>
#include <QPixmap>

namespace qv {

Azienda::Azienda(QWidget* parent)
    : EditingWindow(EditedTable{}, parent)
    , ui(std::make_unique<Ui::Azienda>())
{
    ui->setupUi(this);
    // The thirteen check boxes sit beside the text boxes; Tab visits the text boxes first.
    ordinaTabulazione(this);
    setObjectName(QStringLiteral("Azienda"));
    state().FORM_CORRENTE = this;

    for (const CompanyItem& item : companyItems()) {
        auto* box = findChild<QLineEdit*>(QLatin1String(item.box));
        auto* check = findChild<QCheckBox*>(QLatin1String(item.check));
        m_boxes << box;
        m_checks << check;
        bindField(box, QLatin1String(item.field));
        bindField(check, QLatin1String(item.flag));
    }
    // The legend's box only shows what a ticked box means.
    ui->legenda->setChecked(true);
    ui->legenda->setEnabled(false);
    ui->legenda->setFocusPolicy(Qt::NoFocus);

    // Buttons, key filter, background; text boxes locked and the bound check boxes with them.
    setupEditing();
    setEditingExtras(false);

    connect(ui->edita, &QPushButton::clicked, this, &Azienda::edita);
    connect(ui->immagine, &QPushButton::clicked, this, &Azienda::scegliLogo);
    connect(ui->LEVA, &QPushButton::clicked, this, &Azienda::eliminaLogo);
    connect(ui->att, &QPushButton::clicked, this, [this] { setAllChecks(true); });
    connect(ui->tut, &QPushButton::clicked, this, [this] { setAllChecks(false); });

    apriOrigine(QStringLiteral("DITTA"));
}

Azienda::~Azienda() = default;

void Azienda::onActivated()
{
    EditingWindow::onActivated();
    if (operazioneInCorso())
        return;
    ui->edita->setEnabled(true);
    if (motoreDb().isEmpty()) {
        ui->LEVA->setEnabled(false);
        ui->immagine->setEnabled(false);
    }
}

void Azienda::setEditingExtras(bool editing)
{
    ui->immagine->setEnabled(editing);
    ui->LEVA->setEnabled(editing);
    ui->att->setEnabled(editing);
    ui->tut->setEnabled(editing);
}

void Azienda::setAllChecks(bool on)
{
    for (QCheckBox* c : m_checks)
        if (c)
            c->setChecked(on);
}

void Azienda::edita()
{
    sbloccaCampi();   // the text boxes and the thirteen check boxes
    setEditingExtras(true);
    if (motoreDb().isEmpty())
        nuovoRecord();
    else
        modificaRecord();
    ui->edita->setEnabled(false);
    ui->cancell->setEnabled(false);
    ui->denominazione->setFocus();
}

void Azienda::onSalva()
{
    if (!operazioneInCorso())
        return;
    // No company item is stored empty: an empty box receives a single blank.
    CompanyData d;
    for (int i = 0; i < kCompanyItems; ++i)
        if (m_boxes.value(i))
            d.texts[size_t(i)] = m_boxes.value(i)->text();
    fillBlanks(d);
    for (int i = 0; i < kCompanyItems; ++i)
        if (m_boxes.value(i))
            m_boxes.value(i)->setText(d.texts[size_t(i)]);

    if (!salvaRecord())
        return;   // message shown; still editing with what the user typed
    setEditingExtras(false);
    ui->edita->setEnabled(true);
    ui->cancell->setEnabled(true);
    ui->edita->setFocus();   // never "Elimina"
}

void Azienda::onAnnulla()
{
    // The change is dropped and the stored record shown again; the boxes are left unlocked.
    annullaModifica();
    setEditingExtras(false);
    ui->edita->setEnabled(true);
    ui->cancell->setEnabled(true);
    ui->edita->setFocus();
}

void Azienda::annullaPerChiusura()
{
    // Closing while editing clears the operation only; the pending change goes with the window.
}

void Azienda::recordMostrato()
{
    const RecordSet& ds = motoreDb();
    const bool current = ds.editMode() != RecordSet::EditMode::None || (!ds.bof() && !ds.eof());
    m_logo = current ? ds.value(QStringLiteral("LOGO")).toByteArray() : QByteArray();
    showLogo();
}

bool Azienda::scriviCampi(RecordSet& ds)
{
    ds.setValue(QStringLiteral("LOGO"), m_logo.isEmpty() ? QVariant() : QVariant(m_logo));
    return true;
}

void Azienda::showLogo()
{
    QPixmap pix;
    if (!m_logo.isEmpty())
        pix.loadFromData(m_logo);
    if (pix.isNull())
        ui->logo->clear();
    else
        ui->logo->setPixmap(pix);
}

void Azienda::scegliLogo()
{
    const QString path = openFile(this, {.purpose = QStringLiteral("logo"), .title = QStringLiteral("Associa immagine al Fornitore"),
                                         .filter = QStringLiteral("Immagini bmp, jpg (*.bmp *.jpg *.jpeg *.png)")});
    if (path.isEmpty())
        return;   // cancelled: the logo stays as it was
    caricaLogo(path);
}

void Azienda::caricaLogo(const QString& path)
{
    if (const auto bytes = readPictureFile(path)) {
        m_logo = *bytes;
        showLogo();
    }
}

void Azienda::eliminaLogo()
{
    if (!confirmPictureRemoval(m_logo))
        return;
    m_logo.clear();
    showLogo();
}

} // namespace qv
