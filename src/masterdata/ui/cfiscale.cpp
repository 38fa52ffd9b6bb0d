#include "masterdata/ui/cfiscale.h"

#include "ui_cfiscale.h"

#include "frame/programstate.h"
#include "frame/ui/keyvalidator.h"
#include "frame/ui/mainwindow.h"
#include "masterdata/towns/towns.h"
#include "masterdata/ui/registrywindow.h"
#include "platform/messages.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

static void initCardPicture()
{
    Q_INIT_RESOURCE(ui);
}

namespace qv {

namespace {

const QString kAccentate = QStringLiteral(
    "Attenzione! Per un corretto calcolo del Codice Fiscale, non si devono usare lettere accentate");
const QString kFormatoData = QStringLiteral("Il formato della data deve essere es: 190371");
const QString kDataErrata = QStringLiteral("Formato della data errato!");
const QString kComuniAssenti = QStringLiteral(
    "Archivio dei comuni non disponibile: il luogo di nascita si può indicare con il suo codice (es. H501).");

QString boxText(const QWidget* w)
{
    const auto* e = qobject_cast<const QLineEdit*>(w);
    return e ? e->text() : QString();
}

} // namespace

// ---------------------------------------------------------------- FiscalCodeCaller

QWidget* FiscalCodeCaller::callerWidget() const
{
    return const_cast<QWidget*>(dynamic_cast<const QWidget*>(this));
}

QWidget* FiscalCodeCaller::callerControl(const QString& name) const
{
    const QWidget* w = callerWidget();
    return w ? w->findChild<QWidget*>(name) : nullptr;
}

namespace {

// A registry window as the caller, for one opening: it lives beside the window (its child)
// until the fiscal-code window has closed.
class RegistryCaller : public QObject, public FiscalCodeCaller {
public:
    explicit RegistryCaller(RegistryWindow* w)
        : QObject(w)
        , m_window(w)
    {
    }
    QWidget* callerWidget() const override { return m_window; }
    QString fiscalCodeSurname() const override { return m_window->cognome()->text(); }
    QString fiscalCodeFirstName() const override { return m_window->nome()->text(); }
    void assignFiscalCode(const QString& code) override { m_window->assegnaCodiceFiscale(code); }
    void fiscalCodeWindowClosed(bool assigned) override
    {
        if (assigned)
            m_window->piva()->setFocus(Qt::OtherFocusReason);
        deleteLater();
    }

private:
    RegistryWindow* m_window;   // the parent: alive as long as this
};

} // namespace

void registerFiscalCodeWindow()
{
    RegistryWindow::setFiscalCodeOpener([](RegistryWindow& w) { openCFiscale(new RegistryCaller(&w)); });
}

QString FiscalCodeCaller::fiscalCodeSurname() const
{
    return boxText(callerControl(QStringLiteral("cognome")));
}

QString FiscalCodeCaller::fiscalCodeFirstName() const
{
    return boxText(callerControl(QStringLiteral("nome")));
}

void FiscalCodeCaller::assignFiscalCode(const QString& code)
{
    if (auto* cf = qobject_cast<QLineEdit*>(callerControl(QStringLiteral("cf"))))
        cf->setText(code);
}

void FiscalCodeCaller::fiscalCodeWindowClosed(bool assigned)
{
    if (!assigned)
        return;
    if (QWidget* piva = callerControl(QStringLiteral("piva")))
        piva->setFocus(Qt::OtherFocusReason);
}

// ---------------------------------------------------------------- CFiscale

CFiscale::CFiscale(FiscalCodeCaller* caller, QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::CFiscale>())
    , m_caller(caller)
    , m_callerWidget(caller ? caller->callerWidget() : nullptr)
{
    initCardPicture();
    ui->setupUi(this);
    setObjectName(QStringLiteral("CFiscale"));
    state().FORM_CORRENTE = this;
    sfondoFinestra(this);
    ui->Label6->setText(m_code.text());
    ui->ssex->setText(QStringLiteral("M"));

    KeyValidator::attach(ui->DATAN, QStringLiteral("Integer"));
    ui->DATAN->installEventFilter(this);
    ui->Text4->installEventFilter(this);

    connect(ui->Text2, &QLineEdit::textChanged, this, &CFiscale::cognomeCambiato);
    connect(ui->Text3, &QLineEdit::textChanged, this, &CFiscale::nomeCambiato);
    connect(ui->DATAN, &QLineEdit::textEdited, this, &CFiscale::dataDigitata);
    connect(ui->DATAN, &QLineEdit::textChanged, this, &CFiscale::dataCambiata);
    connect(ui->DATAN, &QLineEdit::returnPressed, this, &CFiscale::dataInvio);
    connect(ui->Text4, &QLineEdit::textChanged, this, &CFiscale::luogoCambiato);
    connect(ui->fem, &QRadioButton::toggled, this, &CFiscale::sessoCambiato);
    connect(ui->Text2, &QLineEdit::returnPressed, ui->Text3, [this] { ui->Text3->setFocus(Qt::TabFocusReason); });
    connect(ui->Text3, &QLineEdit::returnPressed, ui->DATAN, [this] { ui->DATAN->setFocus(Qt::TabFocusReason); });
    connect(ui->Text4, &QLineEdit::returnPressed, ui->command2, [this] { ui->command2->setFocus(Qt::TabFocusReason); });
    connect(ui->command2, &QPushButton::clicked, this, &CFiscale::assegna);
    connect(ui->Command1, &QPushButton::clicked, this, [this] { closeWindow(); });

    // The town codes are read at every change of the town: the archive is opened now, once.
    QString error;
    if (!ensureTownArchives(&error))
        msg().warning(kComuniAssenti);

    if (m_caller && m_callerWidget) {
        ui->Text2->setText(m_caller->fiscalCodeSurname());
        ui->Text3->setText(m_caller->fiscalCodeFirstName());
    }
    ui->Text2->setFocus(Qt::OtherFocusReason);
}

CFiscale::~CFiscale() = default;

void CFiscale::mostraCodice(bool changed)
{
    if (!changed)
        return;
    ui->Label6->setText(m_code.text());
    ui->codicefiscale->setText(m_code.text());
}

void CFiscale::avvisaAccentate(const QString& text)
{
    for (int i = fiscal::accentedLetterCount(text); i > 0; --i)
        msg().warning(kAccentate);
}

void CFiscale::cognomeCambiato(const QString& text)
{
    ui->ccognome->setText(text);
    avvisaAccentate(text);
    mostraCodice(m_code.setSurname(text));
}

void CFiscale::nomeCambiato(const QString& text)
{
    ui->nnome->setText(text);
    avvisaAccentate(text);
    mostraCodice(m_code.setFirstName(text));
}

// A seventh digit: the date is typed as six digits only.
void CFiscale::dataDigitata(const QString& text)
{
    if (text.size() <= 6)
        return;
    msg().info(kFormatoData);
    ui->DATAN->clear();
}

void CFiscale::dataCambiata()
{
    const QString text = ui->DATAN->text();
    if (fiscal::datePart(text, false))
        ui->ddnascita->setText(text);
    mostraCodice(m_code.setDate(text, ui->fem->isChecked()));
    // The birth date may decide between places of the same name.
    if (!ui->Text4->text().trimmed().isEmpty())
        mostraCodice(m_code.setTownCode(luogo().code));
}

void CFiscale::dataInvio()
{
    const QString text = ui->DATAN->text();
    if (text.isEmpty())
        return;
    if (!fiscal::isBoxDate(text)) {
        const QString rewritten = fiscal::rewriteBoxDate(text);
        if (fiscal::isBoxDate(rewritten))
            ui->DATAN->setText(rewritten);
        else
            ui->DATAN->clear();
    }
    ui->Text4->setFocus(Qt::TabFocusReason);
}

// The date box cannot be left without a date; "Annulla" may still be reached, since it writes
// nothing.
void CFiscale::dataLasciata()
{
    if (m_closing)
        return;
    const QWidget* now = QApplication::focusWidget();
    if (now == ui->DATAN || now == ui->Command1)
        return;
    QString text = ui->DATAN->text();
    if (!text.isEmpty() && !fiscal::isBoxDate(text)) {
        const QString rewritten = fiscal::rewriteBoxDate(text);
        if (fiscal::isBoxDate(rewritten)) {
            ui->DATAN->setText(rewritten);
            text = rewritten;
        }
    }
    if (!fiscal::isBoxDate(text)) {
        msg().error(kDataErrata);
        ui->DATAN->clear();
        ui->DATAN->setFocus(Qt::OtherFocusReason);
    }
}

// The place of birth for the town box and the date box as they stand; a choice the user made
// for this name holds while the date leaves more than one place.
fiscal::BirthPlace CFiscale::luogo() const
{
    fiscal::BirthPlace place = fiscal::birthPlace(ui->Text4->text(), fiscal::boxDate(ui->DATAN->text()), placeCodes);
    if (place.needsChoice() && ui->Text4->text().trimmed().compare(m_nomeScelto, Qt::CaseInsensitive) == 0)
        for (const PlaceCode& p : place.choices)
            if (p.codice == m_codiceScelto) {
                place.code = p.codice;
                place.choices.clear();
                break;
            }
    return place;
}

void CFiscale::luogoCambiato(const QString& text)
{
    ui->lluogo->setText(text);
    mostraCodice(m_code.setTownCode(luogo().code));
}

void CFiscale::luogoLasciato()
{
    scegliLuogo();
    const fiscal::BirthPlace place = luogo();
    QString prov;
    const std::optional<Town> town = place.needsChoice() ? std::nullopt : findTown(ui->Text4->text());
    if (town)
        prov = town->prov;
    // A former municipality or a foreign state is not among the towns of today.
    for (const PlaceCode& p : placeCodes(ui->Text4->text()))
        if (p.codice == place.code)
            prov = p.prov;
    ui->pprov->setText(prov);
}

// A name that belongs to several places, which the birth date does not tell apart: the user
// says which. No answer, or one that names none of them, leaves "XXXX".
void CFiscale::scegliLuogo()
{
    const fiscal::BirthPlace place = luogo();
    if (!place.needsChoice())
        return;
    const std::optional<QString> answer =
        msg().input(fiscal::choiceQuestion(ui->Text4->text(), place.choices), fiscal::kChoiceTitle);
    const std::optional<QString> code = answer ? fiscal::chosenCode(*answer, place.choices) : std::nullopt;
    if (!code)
        return;
    m_nomeScelto = ui->Text4->text().trimmed();
    m_codiceScelto = *code;
    mostraCodice(m_code.setTownCode(*code));
}

void CFiscale::sessoCambiato()
{
    const bool female = ui->fem->isChecked();
    if (female)
        ui->ssex->setText(QStringLiteral("F"));
    dataCambiata();
    if (!female)
        ui->ssex->setText(QStringLiteral("M"));
}

void CFiscale::assegna()
{
    // A place of birth still to be chosen (the date changed after the town, say) is asked now.
    scegliLuogo();
    if (m_caller && m_callerWidget) {
        m_assigned = true;
        m_caller->assignFiscalCode(m_code.text());
    }
    closeWindow();
}

bool CFiscale::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // Another program's window or a menu took the focus for a while: the box is not left.
        const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
        if (left && watched == ui->DATAN)
            // After the focus has settled on the control that takes it.
            QTimer::singleShot(0, this, &CFiscale::dataLasciata);
        else if (left && watched == ui->Text4)
            QTimer::singleShot(0, this, [this] {
                // "Annulla" writes nothing: it asks nothing either.
                if (!m_closing && QApplication::focusWidget() != ui->Command1)
                    luogoLasciato();
            });
    }
    return WorkWindow::eventFilter(watched, event);
}

void CFiscale::closeEvent(QCloseEvent* e)
{
    m_closing = true;
    WorkWindow::closeEvent(e);
    if (!e->isAccepted()) {
        m_closing = false;
        return;
    }
    // The caller hears of it once it is the active window again.
    if (m_caller && m_callerWidget) {
        FiscalCodeCaller* caller = m_caller;
        const bool assigned = m_assigned;
        m_caller = nullptr;
        QTimer::singleShot(0, m_callerWidget.data(), [caller, assigned] { caller->fiscalCodeWindowClosed(assigned); });
    }
}

CFiscale* openCFiscale(FiscalCodeCaller* caller)
{
    auto* w = new CFiscale(caller);
    MainWindow* main = MainWindow::instance();
    if (!main) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
        w->activate();
        return w;
    }
    QMdiSubWindow* sub = main->mdiArea()->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    sub->showMaximized();
    main->mdiArea()->setActiveSubWindow(sub);
    return w;
}

} // namespace qv
