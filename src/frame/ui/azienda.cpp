#include "frame/ui/azienda.h"

#include "ui_azienda.h"

#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/keyvalidator.h"
#include "platform/messages.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmap>

namespace qv {

Azienda::Azienda(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Azienda>())
    , m_motore(state().DB_PRINCIPALE)
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("Azienda"));
    state().FORM_CORRENTE = this;
    sfondoFinestra(this);

    for (const CompanyItem& item : companyItems()) {
        m_boxes << findChild<QLineEdit*>(QLatin1String(item.box));
        m_checks << findChild<QCheckBox*>(QLatin1String(item.check));
    }
    KeyValidator::attachAll(this);

    // The legend's box only shows what a ticked box means.
    ui->legenda->setChecked(true);
    ui->legenda->setEnabled(false);
    ui->legenda->setFocusPolicy(Qt::NoFocus);

    ui->immagine->setEnabled(false);
    ui->LEVA->setEnabled(false);
    ui->att->setEnabled(false);
    ui->tut->setEnabled(false);
    setChecksEnabled(false);
    setBoxesLocked(true);

    connect(ui->edita, &QPushButton::clicked, this, &Azienda::edita);
    connect(ui->sav, &QPushButton::clicked, this, &Azienda::salva);
    connect(ui->anl, &QPushButton::clicked, this, &Azienda::annulla);
    connect(ui->cancell, &QPushButton::clicked, this, &Azienda::elimina);
    connect(ui->immagine, &QPushButton::clicked, this, &Azienda::scegliLogo);
    connect(ui->LEVA, &QPushButton::clicked, this, &Azienda::eliminaLogo);
    connect(ui->att, &QPushButton::clicked, this, [this] { setAllChecks(true); });
    connect(ui->tut, &QPushButton::clicked, this, [this] { setAllChecks(false); });
}

Azienda::~Azienda()
{
    terminaOperazione(this);
}

void Azienda::onActivated()
{
    // A later activation (back from a dialog) must not drop what is being typed.
    if (operazioneInCorso(this))
        return;
    m_motore.setDatabase(state().DB_PRINCIPALE);
    m_motore.setRecordSource(QStringLiteral("DITTA"));
    m_motore.refresh();
    showRecord();
    const bool empty = m_motore.isEmpty();
    ui->edita->setEnabled(true);
    ui->cancell->setEnabled(!empty);
    ui->sav->setEnabled(false);
    ui->anl->setEnabled(false);
    if (empty) {
        ui->LEVA->setEnabled(false);
        ui->immagine->setEnabled(false);
    }
}

void Azienda::setChecksEnabled(bool on)
{
    for (QCheckBox* c : m_checks)
        if (c)
            c->setEnabled(on);
}

void Azienda::setAllChecks(bool on)
{
    for (QCheckBox* c : m_checks)
        if (c)
            c->setChecked(on);
}

void Azienda::setBoxesLocked(bool locked)
{
    for (QLineEdit* box : m_boxes)
        if (box)
            box->setReadOnly(locked);
}

void Azienda::showRecord()
{
    const CompanyData d = readCompany(m_motore);
    for (int i = 0; i < kCompanyItems; ++i) {
        if (QLineEdit* box = m_boxes.value(i))
            box->setText(d.texts[size_t(i)]);
        if (QCheckBox* c = m_checks.value(i))
            c->setChecked(d.flags[size_t(i)]);
    }
    m_logo = d.logo;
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

CompanyData Azienda::fromControls() const
{
    CompanyData d;
    for (int i = 0; i < kCompanyItems; ++i) {
        if (const QLineEdit* box = m_boxes.value(i))
            d.texts[size_t(i)] = box->text();
        if (const QCheckBox* c = m_checks.value(i))
            d.flags[size_t(i)] = c->isChecked();
    }
    d.logo = m_logo;
    return d;
}

void Azienda::edita()
{
    setChecksEnabled(true);
    iniziaOperazione(this);
    setBoxesLocked(false);
    ui->immagine->setEnabled(true);
    ui->LEVA->setEnabled(true);
    if (m_motore.isEmpty())
        m_motore.addNew();
    else
        m_motore.edit();
    ui->edita->setEnabled(false);
    ui->cancell->setEnabled(false);
    ui->sav->setEnabled(true);
    ui->anl->setEnabled(true);
    ui->att->setEnabled(true);
    ui->tut->setEnabled(true);
    ui->denominazione->setFocus();
}

void Azienda::salva()
{
    CompanyData d = fromControls();
    fillBlanks(d);
    for (int i = 0; i < kCompanyItems; ++i)
        if (QLineEdit* box = m_boxes.value(i))
            box->setText(d.texts[size_t(i)]);

    QString error;
    if (m_motore.editMode() == RecordSet::EditMode::None) {
        if (m_motore.isEmpty())
            m_motore.addNew();
        else
            m_motore.edit();
    }
    if (!storeCompany(m_motore, d, &error)) {
        // Nothing was stored: the window stays in editing with what the user typed.
        msg().error(QStringLiteral("Impossibile salvare i dati dell'azienda:\n%1").arg(error));
        return;
    }

    setChecksEnabled(false);
    terminaOperazione(this);
    ui->immagine->setEnabled(false);
    ui->LEVA->setEnabled(false);
    ui->sav->setEnabled(false);
    ui->anl->setEnabled(false);
    ui->att->setEnabled(false);
    ui->tut->setEnabled(false);
    ui->edita->setEnabled(true);
    ui->cancell->setEnabled(true);
    m_motore.refresh();
    showRecord();
    setBoxesLocked(true);
}

void Azienda::annulla()
{
    ui->immagine->setEnabled(false);
    ui->LEVA->setEnabled(false);
    ui->sav->setEnabled(false);
    ui->anl->setEnabled(false);
    ui->att->setEnabled(false);
    ui->tut->setEnabled(false);
    ui->edita->setEnabled(true);
    ui->cancell->setEnabled(true);
    terminaOperazione(this);
    if (m_motore.editMode() != RecordSet::EditMode::None)
        m_motore.cancelUpdate();
    // The boxes stay unlocked, but show the record as stored again: a dropped change must
    // not look kept.
    showRecord();
}

void Azienda::elimina()
{
    if (!msg().askYesNo(QStringLiteral("Confermi cancellazione "), MsgIcon::Question))
        return;
    if (m_motore.editMode() != RecordSet::EditMode::None)
        m_motore.cancelUpdate();
    if (!m_motore.remove())
        return;
    if (m_motore.eof() && !m_motore.isEmpty())
        m_motore.moveLast();
    showRecord();
}

void Azienda::scegliLogo()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Associa immagine al Fornitore"), QString(),
                                                      QStringLiteral("Immagini bmp, jpg (*.bmp *.jpg *.jpeg *.png)"));
    if (path.isEmpty())
        return;   // cancelled: the logo stays as it was
    caricaLogo(path);
}

void Azienda::caricaLogo(const QString& path)
{
    if (!QFileInfo::exists(path)) {
        msg().show(QStringLiteral("Il file non esiste!"), MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = f.readAll();
    QPixmap pix;
    if (!pix.loadFromData(bytes))
        return;   // not a picture: the logo stays as it was
    m_logo = bytes;
    showLogo();
}

void Azienda::eliminaLogo()
{
    if (m_logo.isEmpty())
        return;
    if (!msg().askYesNo(QStringLiteral("Confermi la cancellazione dell'immagine?"), MsgIcon::Question))
        return;
    m_logo.clear();
    showLogo();
}

bool Azienda::queryClose()
{
    if (!operazioneInCorso(this))
        return true;
    if (msg().askYesNo(QStringLiteral("Si tenta di chiudere una finestra nella quale risulta attiva un'operazione sui dati: Continuo?"),
                       MsgIcon::Question)) {
        // Only the flag is cleared: the pending change goes with the window.
        terminaOperazione(this);
        return true;
    }
    state().SALTA_CLIC = true;
    return false;
}

} // namespace qv
