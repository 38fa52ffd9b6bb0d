#include "frame/ui/azienda.h"

#include "ui_azienda.h"

#include "frame/company/companystore.h"
#include "frame/editing/editmessages.h"
#include "frame/programstate.h"
#include "frame/ui/taborder.h"
#include "platform/database.h"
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

    // The boxes of the company's texts, in the order of companyColumns(), and their check boxes.
    static const char* const kBoxes[kCompanyTexts] = {"denominazione", "indirizzo", "localita", "stato", "prov",
                                                      "cap",           "piva",      "cf",       "tel1",  "tel2",
                                                      "fax",           "ccia",      "iscriz"};
    for (int i = 0; i < kCompanyTexts; ++i) {
        m_boxes << findChild<QLineEdit*>(QLatin1String(kBoxes[i]));
        m_checks << findChild<QCheckBox*>(QStringLiteral("SSCheck%1").arg(i + 1));
    }
    // The legend's box only shows what a ticked box means.
    ui->legenda->setChecked(true);
    ui->legenda->setEnabled(false);
    ui->legenda->setFocusPolicy(Qt::NoFocus);

    // Buttons, key filter, background, text boxes locked. The company is read and stored as one
    // value (loadCompany, saveCompany); the data source over DITTA only says whether there is
    // a record and carries the editing state.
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
    for (QCheckBox* c : m_checks)
        if (c)
            c->setEnabled(editing);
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
    // No company text is stored empty: an empty box receives a single blank.
    Company c = companyOnScreen();
    blankEmptyTexts(c);
    showCompany(c);

    Database* db = motoreDb().database();
    QString error = QStringLiteral("Nessun archivio aperto");
    if (!db || !saveCompany(*db, c, &error)) {
        msg().error(saveFailureText(error));
        return;   // still editing with what the user typed
    }
    // Stored: the data source leaves its pending record without writing it and reads DITTA
    // again, so the window browses the company just stored.
    bloccaCampi();
    annullaModifica();
    ricarica();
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
    // A new company starts empty; otherwise the stored one is shown.
    const RecordSet& ds = motoreDb();
    Database* db = ds.database();
    const bool stored = ds.editMode() != RecordSet::EditMode::AddNew && !ds.isEmpty();
    showCompany(stored && db ? loadCompany(*db).value_or(Company{}) : Company{});
}

Company Azienda::companyOnScreen() const
{
    Company c;
    const auto& columns = companyColumns();
    for (int i = 0; i < kCompanyTexts; ++i) {
        if (QLineEdit* box = m_boxes.value(i))
            c.*columns[size_t(i)].text = box->text();
        if (QCheckBox* check = m_checks.value(i))
            c.suPreventivo[size_t(i)] = check->isChecked();
    }
    c.logo = m_logo;
    return c;
}

void Azienda::showCompany(const Company& c)
{
    const auto& columns = companyColumns();
    for (int i = 0; i < kCompanyTexts; ++i) {
        if (QLineEdit* box = m_boxes.value(i))
            box->setText(c.*columns[size_t(i)].text);
        if (QCheckBox* check = m_checks.value(i))
            check->setChecked(c.suPreventivo[size_t(i)]);
    }
    m_logo = c.logo;
    showLogo();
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
