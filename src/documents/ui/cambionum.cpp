#include "documents/ui/cambionum.h"

#include "frame/programstate.h"
#include "frame/ui/keyvalidator.h"
#include "frame/ui/taborder.h"
#include "platform/database.h"
#include "platform/datafolder.h"
#include "platform/messages.h"
#include "ui_cambionum.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qv {

namespace {

const QString kTitolo = QStringLiteral("Cambio numeri progressivi");

} // namespace

Cambionum::Cambionum(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Cambionum>())
{
    ui->setupUi(this);
    setWindowIcon(QIcon(QStringLiteral(":/pictures/icona.svg")));
    ordinaTabulazione(this);
    KeyValidator::attachAll(this);
    // Closing the window stores, so there is no save command (the button stays hidden). "Chiudi"
    // closes it wherever it is shown, framed or maximised without a frame.
    ui->salva->hide();
    connect(ui->chiudi, &QPushButton::clicked, this, &WorkWindow::closeWindow);
    // The warning keeps its room while empty, so nothing moves when it appears.
    QSizePolicy policy = ui->avviso->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    ui->avviso->setSizePolicy(policy);
    if (Database* db = state().DB_PRINCIPALE)
        m_aperti = Counters(*db).read();
    else {
        m_aperti.ok = false;
        m_aperti.error = QStringLiteral("Archivio non aperto: impossibile leggere i numeri progressivi.");
    }
    mostra();
    ui->nuovofat->setFocus();
}

Cambionum::~Cambionum() = default;

std::array<QLineEdit*, 3> Cambionum::boxes() const
{
    return {ui->nuovofat, ui->nuovorf, ui->nuovo_ddt};
}

std::array<QLabel*, 3> Cambionum::labels() const
{
    return {ui->corfat, ui->corrf, ui->ddt};
}

void Cambionum::mostra()
{
    QStringList problemi;
    for (CounterKind k : kCounterKinds) {
        const CounterValue& v = m_aperti.at(k);
        labels()[counterIndex(k)]->setText(v.shown());
        // A counter that cannot be read leaves its box empty, for the user to type the right one.
        boxes()[counterIndex(k)]->setText(v.readable() ? v.shown() : QString());
        const QString problema = v.problem + QLatin1Char('.');
        if (!v.readable() && !problemi.contains(problema))
            problemi << problema;
    }
    if (!m_aperti.ok)
        problemi = QStringList{m_aperti.error};
    else if (!problemi.isEmpty())
        problemi << QStringLiteral("Scrivere il numero giusto sotto \"Nuovi Numeri\".");
    ui->avviso->setText(problemi.join(QLatin1Char('\n')));
    ui->avviso->setVisible(!problemi.isEmpty());
}

void Cambionum::onActivated()
{
    QDir::setCurrent(DataFolder::path());
}

bool Cambionum::queryClose()
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return true;
    std::array<QString, 3> typed;
    for (CounterKind k : kCounterKinds)
        typed[counterIndex(k)] = boxes()[counterIndex(k)]->text();
    Counters counters(*db);
    CounterSavePlan plan = planCounterSave(m_aperti, typed, counters.read());
    if (plan.question) {
        const bool sostituisci = msg().ask(*plan.question) == MsgAnswer::Yes;
        plan = planCounterSave(m_aperti, typed, counters.read(), sostituisci);
    }
    if (!plan.error.isEmpty())
        return scritturaFallita(plan.error);
    const CounterWrite w = counters.set(plan.writes);
    if (!w.ok)
        return scritturaFallita(w.error);
    return true;
}

bool Cambionum::scritturaFallita(const QString& error)
{
    msg().error(error, kTitolo);
    // The user may leave without storing (a read-only archive would otherwise hold the window
    // open for ever); Enter keeps the window and what was typed.
    if (msg().askDestructive(QStringLiteral("Chiudere la finestra senza salvare i nuovi numeri progressivi?"),
                             MsgIcon::Question, kTitolo))
        return true;
    state().SALTA_CLIC = true;
    for (QLineEdit* box : boxes())
        if (!box->text().isEmpty()) {
            box->setFocus();
            break;
        }
    return false;
}

} // namespace qv
