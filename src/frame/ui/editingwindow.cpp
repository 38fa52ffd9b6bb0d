#include "frame/ui/editingwindow.h"

#include "frame/editing/codecheck.h"
#include "frame/editing/editmessages.h"
#include "frame/editing/navigation.h"
#include "frame/editing/operation.h"
#include "frame/programstate.h"
#include "frame/ui/columnlayout_ui.h"
#include "frame/ui/keyvalidator.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>
#include <array>

namespace qv {

namespace {

void systemBeep()
{
    QApplication::beep();
}

// A text box of the window, not the editor inside a combo box or a spin box.
bool isTextBox(QWidget* w)
{
    QWidget* p = w->parentWidget();
    if (p && (qobject_cast<QComboBox*>(p) || qobject_cast<QAbstractSpinBox*>(p)))
        return false;
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

void setReadOnly(QWidget* w, bool ro)
{
    if (auto* le = qobject_cast<QLineEdit*>(w))
        le->setReadOnly(ro);
    else if (auto* te = qobject_cast<QTextEdit*>(w))
        te->setReadOnly(ro);
    else if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        pe->setReadOnly(ro);
    else if (auto* sb = qobject_cast<QAbstractSpinBox*>(w))
        sb->setReadOnly(ro);
    else
        w->setEnabled(!ro);
}

// The colour steps of lampeggia_etichetta: colour, then the pause before the next step.
struct BlinkStep {
    QRgb colour;
    int pauseMs;
};
constexpr QRgb kNero = qRgb(0, 0, 0), kGiallo = qRgb(255, 255, 0), kVerde = qRgb(0, 255, 0);
constexpr std::array<BlinkStep, 10> kBlink{{
    {kNero, 50}, {kGiallo, 100}, {kVerde, 50},
    {kNero, 50}, {kGiallo, 100}, {kVerde, 50},
    {kNero, 50}, {kGiallo, 100}, {kVerde, 50},
    {kNero, 0},
}};

void setLabelColour(QLabel* label, QRgb c)
{
    label->setStyleSheet(QStringLiteral("color: rgb(%1,%2,%3);").arg(qRed(c)).arg(qGreen(c)).arg(qBlue(c)));
}

void blinkStep(QPointer<QLabel> label, size_t i)
{
    if (!label)
        return;
    setLabelColour(label, kBlink[i].colour);
    if (i + 1 >= kBlink.size()) {
        label->setProperty("lampeggia", false);
        return;
    }
    QTimer::singleShot(kBlink[i].pauseMs, label, [label, i] { blinkStep(label, i + 1); });
}

} // namespace

EditingWindow::EditingWindow(EditedTable declaration, QWidget* parent)
    : WorkWindow(parent)
    , m_ds(state().DB_PRINCIPALE)
    , m_edited(std::move(declaration))
{
    if (!beepFunction())
        setBeepFunction(&systemBeep);
}

EditingWindow::~EditingWindow()
{
    terminaOperazione(this);
}

// ------------------------------------------------------------------ declaration

void EditingWindow::bindField(QWidget* control, const QString& field)
{
    if (!control || field.isEmpty())
        return;
    for (Binding& b : m_bindings)
        if (b.control == control) {
            b.field = field;
            return;
        }
    m_bindings.append({control, field, {}});
}

void EditingWindow::bindFields(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    for (const auto& [name, field] : pairs)
        bindField(findChild<QWidget*>(QString::fromUtf8(name)), QString::fromUtf8(field));
}

void EditingWindow::setCloseGuard(bool asks, bool setsSaltaClic)
{
    m_closeAsks = asks;
    m_closeSetsSaltaClic = setsSaltaClic;
}

QString EditingWindow::codiceDigitato() const
{
    if (auto* le = qobject_cast<QLineEdit*>(m_codeField.data()))
        return le->text();
    if (auto* co = qobject_cast<QComboBox*>(m_codeField.data()))
        return co->currentText();
    return {};
}

void EditingWindow::setupEditing()
{
    for (QWidget* w : findChildren<QWidget*>()) {
        const QVariant campo = w->property("campo");
        if (campo.isValid() && !campo.toString().isEmpty())
            bindField(w, campo.toString());
    }
    // Called again (a window that adds controls later), it connects each button once.
    for (const QMetaObject::Connection& c : m_buttonConnections)
        disconnect(c);
    m_buttonConnections.clear();
    m_buttons.clear();
    const QStringList names = navigationButtonNames() + recordButtonNames();
    for (const QString& name : names) {
        auto* b = findChild<QAbstractButton*>(name);
        if (!b)
            continue;
        m_buttons.insert(name, b);
        void (EditingWindow::*slot)() = nullptr;
        if (name == QLatin1String("prim"))
            slot = &EditingWindow::primoRecord;
        else if (name == QLatin1String("indietro"))
            slot = &EditingWindow::recordPrecedente;
        else if (name == QLatin1String("avanti"))
            slot = &EditingWindow::recordSuccessivo;
        else if (name == QLatin1String("ult"))
            slot = &EditingWindow::ultimoRecord;
        else if (name == QLatin1String("nw"))
            slot = &EditingWindow::onNuovo;
        else if (name == QLatin1String("sav"))
            slot = &EditingWindow::onSalva;
        else if (name == QLatin1String("agg"))
            slot = &EditingWindow::onModifica;
        else if (name == QLatin1String("cancell"))
            slot = &EditingWindow::onElimina;
        else if (name == QLatin1String("anl"))
            slot = &EditingWindow::onAnnulla;
        m_buttonConnections << connect(b, &QAbstractButton::clicked, this, [this, slot] { (this->*slot)(); });
    }
    KeyValidator::attachAll(this);
    sfondoFinestra(this);
    bloccaCampi();
}

void EditingWindow::apriOrigine(const QString& tableOrSql, const QVariantList& params)
{
    m_ds.setRecordSource(tableOrSql, params);
    m_kinds.clear();
    ricarica();
}

void EditingWindow::ricarica()
{
    m_ds.refresh(); // errors of the data source show nothing: the window stays empty
    mostraRecord();
}

// ------------------------------------------------------------------ controls and fields

FieldKind EditingWindow::kindOf(const QString& field)
{
    const QString key = m_ds.tableName().toLower() + QLatin1Char('.') + field.toLower();
    auto it = m_kinds.constFind(key);
    if (it != m_kinds.constEnd())
        return *it;
    FieldKind k = FieldKind::Text;
    if (Database* db = m_ds.database(); db && !m_ds.tableName().isEmpty())
        k = fieldKindOf(db->columnType(m_ds.tableName(), field));
    m_kinds.insert(key, k);
    return k;
}

QVariant EditingWindow::controlValue(const Binding& b) const
{
    QWidget* w = b.control;
    if (auto* le = qobject_cast<QLineEdit*>(w))
        return le->text();
    if (auto* te = qobject_cast<QTextEdit*>(w))
        return te->toPlainText();
    if (auto* pe = qobject_cast<QPlainTextEdit*>(w))
        return pe->toPlainText();
    if (auto* cb = qobject_cast<QCheckBox*>(w))
        return cb->isChecked();
    if (auto* co = qobject_cast<QComboBox*>(w))
        return co->currentText();
    if (auto* de = qobject_cast<QDateEdit*>(w))
        return de->date();
    return {};
}

void EditingWindow::setControlValue(Binding& b, const QVariant& stored)
{
    QWidget* w = b.control;
    const FieldKind kind = kindOf(b.field);
    const QString text = fieldText(stored, kind);
    if (auto* le = qobject_cast<QLineEdit*>(w)) {
        le->setText(text);
    } else if (auto* te = qobject_cast<QTextEdit*>(w)) {
        te->setPlainText(text);
    } else if (auto* pe = qobject_cast<QPlainTextEdit*>(w)) {
        pe->setPlainText(text);
    } else if (auto* cb = qobject_cast<QCheckBox*>(w)) {
        cb->setChecked(stored.toInt() != 0);
    } else if (auto* co = qobject_cast<QComboBox*>(w)) {
        if (co->isEditable()) {
            co->setEditText(text);
        } else {
            co->setCurrentIndex(co->findText(text));
        }
    } else if (auto* de = qobject_cast<QDateEdit*>(w)) {
        const QDate d = parseUserDate(text);
        if (d.isValid())
            de->setDate(d);
    }
    b.shown = controlValue(b);
}

void EditingWindow::mostraRecord()
{
    const bool current = m_ds.editMode() != RecordSet::EditMode::None || (!m_ds.bof() && !m_ds.eof());
    for (Binding& b : m_bindings) {
        if (!b.control)
            continue;
        setControlValue(b, current && m_ds.hasField(b.field) ? m_ds.value(b.field) : QVariant());
    }
    recordMostrato();
}

// Writes into the pending record every bound control whose value the user changed.
bool EditingWindow::writeBindings()
{
    for (Binding& b : m_bindings) {
        if (!b.control || !m_ds.hasField(b.field))
            continue;
        const QVariant now = controlValue(b);
        if (now == b.shown)
            continue;
        QVariant value;
        if (now.typeId() == QMetaType::Bool) {
            value = now.toBool() ? 1 : 0;
        } else if (now.typeId() == QMetaType::QDate) {
            value = now.toDate().toString(Qt::ISODate);
        } else {
            const FieldKind kind = kindOf(b.field);
            if (!fieldValue(now.toString(), kind, &value)) {
                const char* what = kind == FieldKind::Date ? kMsgDataNonValida : kMsgNumeroNonValido;
                msg().show(QString::fromUtf8(what) + now.toString(), MsgIcon::Warning);
                b.control->setFocus();
                return false;
            }
        }
        m_ds.setValue(b.field, value);
    }
    return true;
}

void EditingWindow::setTextBoxesLocked(bool locked)
{
    for (QWidget* w : findChildren<QWidget*>()) {
        if (!isTextBox(w) || w->property("libero").toBool())
            continue;
        setReadOnly(w, locked);
    }
    // Bound controls that are not text boxes follow the text boxes.
    for (const Binding& b : m_bindings)
        if (b.control && !isTextBox(b.control))
            setReadOnly(b.control, locked);
}

void EditingWindow::sbloccaCampi()
{
    setTextBoxesLocked(false);
}

void EditingWindow::bloccaCampi()
{
    setTextBoxesLocked(true);
}

// ------------------------------------------------------------------ buttons

QAbstractButton* EditingWindow::recordButton(const QString& name) const
{
    return m_buttons.value(name);
}

void EditingWindow::applyButtonStates(const ButtonStates& states)
{
    for (auto it = m_buttons.constBegin(); it != m_buttons.constEnd(); ++it) {
        if (!it.value())
            continue;
        const Btn s = states.of(it.key());
        if (s != Btn::Keep)
            it.value()->setEnabled(s == Btn::On);
    }
}

void EditingWindow::statoPulsantiIniziale()
{
    applyButtonStates(activationStates(m_ds));
}

bool EditingWindow::operazioneInCorso() const
{
    return qv::operazioneInCorso(this);
}

bool EditingWindow::apply(const ProcResult& r)
{
    applyButtonStates(r.states);
    return r.ok;
}

// ------------------------------------------------------------------ navigation

void EditingWindow::primoRecord()
{
    if (m_ds.editMode() != RecordSet::EditMode::None)
        return;
    qv::primoRecord(m_ds);
    mostraRecord();
}

void EditingWindow::recordPrecedente()
{
    if (m_ds.editMode() != RecordSet::EditMode::None)
        return;
    qv::recordPrecedente(m_ds);
    mostraRecord();
}

void EditingWindow::recordSuccessivo()
{
    if (m_ds.editMode() != RecordSet::EditMode::None)
        return;
    qv::recordSuccessivo(m_ds);
    mostraRecord();
}

void EditingWindow::ultimoRecord()
{
    if (m_ds.editMode() != RecordSet::EditMode::None)
        return;
    qv::ultimoRecord(m_ds);
    mostraRecord();
}

// ------------------------------------------------------------------ record procedures

bool EditingWindow::nuovoRecord()
{
    const bool ok = apply(qv::nuovoRecord(m_ds, this, m_flavour));
    mostraRecord();
    return ok;
}

bool EditingWindow::modificaRecord()
{
    return apply(qv::modificaRecord(m_ds, this, m_flavour));
}

bool EditingWindow::salvaRecord()
{
    if (m_ds.editMode() == RecordSet::EditMode::None)
        return false;
    if (!writeBindings() || !scriviCampi(m_ds)) {
        sbloccaCampi();
        return false;
    }
    const ProcResult r = qv::salvaRecord(m_ds, this, m_flavour, [this](Database& db, QString* error) {
        return scriviAltreTabelle(db, error);
    });
    if (!r.ok) {
        // Nothing was stored: the window stays as the user left it, the operation goes on.
        sbloccaCampi();
        msg().error(saveFailureText(r.error));
        return false;
    }
    bloccaCampi();
    apply(r);
    mostraRecord();
    focusSuPulsanteSicuro();
    return true;
}

void EditingWindow::annullaModifica()
{
    apply(qv::annullaModifica(m_ds, this, m_flavour));
    mostraRecord();
    focusSuPulsanteSicuro();
}

bool EditingWindow::cancellaRecord()
{
    if (m_ds.editMode() != RecordSet::EditMode::None)
        return false;
    DeleteResult r;
    if (msg().ask(confermaCancellazione(m_ds)) == MsgAnswer::Yes)
        r = eliminaRecord(m_ds, m_edited);
    if (r.outcome == DeleteOutcome::Failed)
        msg().error(deleteFailureText(r.error));
    if (r.outcome == DeleteOutcome::Deleted && m_ds.isEmpty())
        statoPulsantiIniziale();
    mostraRecord();
    // The focus does not stay on "Elimina", where one more Enter would delete the next record.
    focusSuPulsanteSicuro();
    return r.outcome == DeleteOutcome::Deleted;
}

bool EditingWindow::controllaCodice()
{
    return controllaCodice(codiceDigitato());
}

bool EditingWindow::controllaCodice(const QString& code)
{
    Database* db = m_ds.database() ? m_ds.database() : state().DB_PRINCIPALE;
    if (!db)
        return false;
    // The record being modified does not clash with its own code.
    qint64 ignore = -1;
    if (m_ds.editMode() == RecordSet::EditMode::Edit && m_ds.tableName().compare(m_edited.table, Qt::CaseInsensitive) == 0)
        ignore = m_ds.currentRowId();
    if (!codeInUse(*db, m_edited, code, ignore))
        return false;
    msg().show(QString::fromUtf8(kMsgCodiceEsistente), MsgIcon::Error);
    return true;
}

void EditingWindow::mostraRifiuto(const SaveRefusal& refusal)
{
    if (!refusal.message.isEmpty())
        msg().show(refusal.message, refusal.icon);
    if (refusal.field) {
        sbloccaCampi();
        refusal.field->setFocus();
    }
}

void EditingWindow::focusSuPulsanteSicuro()
{
    // Disabling the button that held the focus hands it to the next control in the chain,
    // which may be "Elimina": the machinery chooses instead. A window that wants a field
    // focused sets it after calling the base flow.
    for (const char* name : {"agg", "nw"}) {
        QAbstractButton* b = m_buttons.value(QString::fromLatin1(name));
        if (b && b->isEnabled() && b->isVisibleTo(this)) {
            b->setFocus();
            return;
        }
    }
    // No safe record button: the focus rests on the window itself, never on "Elimina".
    if (QWidget* f = QApplication::focusWidget(); f && f == m_buttons.value(QStringLiteral("cancell")))
        setFocus();
}

// ------------------------------------------------------------------ standard flows

void EditingWindow::onNuovo()
{
    if (!nuovoRecord())
        return;
    sbloccaCampi();
    if (m_codeField)
        m_codeField->setFocus();
}

void EditingWindow::onModifica()
{
    if (modificaRecord())
        sbloccaCampi();
}

void EditingWindow::onSalva()
{
    if (m_ds.editMode() == RecordSet::EditMode::None)
        return;
    const bool check = m_codeCheck == CodeCheck::NuovoEModifica
                       || (m_codeCheck == CodeCheck::SoloNuovo && isNewRecord());
    if (check && m_codeField && controllaCodice()) {
        m_codeField->setFocus();
        return;
    }
    if (const std::optional<SaveRefusal> refusal = controllaCampi()) {
        mostraRifiuto(*refusal);
        return;
    }
    salvaRecord();
}

void EditingWindow::onAnnulla()
{
    bloccaCampi();
    annullaModifica();
}

void EditingWindow::onElimina()
{
    cancellaRecord();
}

// ------------------------------------------------------------------ activation and closing

void EditingWindow::onActivated()
{
    if (!m_ds.database())
        m_ds.setDatabase(state().DB_PRINCIPALE);
    if (!operazioneInCorso())
        statoPulsantiIniziale();
    CARICA_COLONNE(this);
}

void EditingWindow::annullaPerChiusura()
{
    bloccaCampi();
    annullaModifica();
}

bool EditingWindow::queryClose()
{
    SALVA_COLONNE(this);
    if (!m_closeAsks || !operazioneInCorso())
        return true;
    const char* text = m_closeWording == CloseWording::Un ? kMsgChiusuraConOperazioneUn : kMsgChiusuraConOperazione;
    // Yes drops what the user typed: Enter answers No.
    if (msg().askDestructive(QString::fromUtf8(text))) {
        terminaOperazione(this);
        annullaPerChiusura();
        return true;
    }
    if (m_closeSetsSaltaClic)
        state().SALTA_CLIC = true;
    return false;
}

// ------------------------------------------------------------------ lampeggia_etichetta

void EditingWindow::lampeggiaEtichetta(QLabel* label)
{
    if (!label || label->property("lampeggia").toBool())
        return;
    label->setProperty("lampeggia", true);
    blinkStep(QPointer<QLabel>(label), 0);
}

} // namespace qv
