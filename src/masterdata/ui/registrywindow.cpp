#include "masterdata/ui/registrywindow.h"

#include "ui_registryfields.h"

#include "frame/programstate.h"
#include "masterdata/registry/registrystore.h"
#include "masterdata/towns/towns.h"
#include "masterdata/ui/contactbuttons.h"
#include "platform/messages.h"
#include "masterdata/ui/folderbrowser.h"
#include "masterdata/ui/picturefield.h"
#include "masterdata/ui/readingorder.h"
#include "masterdata/ui/registrylistprint.h"
#include "masterdata/ui/registrytree.h"
#include "platform/database.h"
#include "platform/messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <optional>

namespace qv {

using registry::RegistryBox;

namespace {

std::function<void(RegistryWindow&)>& fiscalCodeOpener()
{
    static std::function<void(RegistryWindow&)> opener;
    return opener;
}

QPushButton* makeRecordButton(QWidget* parent, const char* name, const char* caption)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setMinimumSize(96, 26);
    return b;
}

} // namespace

RegistryWindow::RegistryWindow(RegistryConfig config, QWidget* parent)
    : EditingWindow(EditedTable{.table = config.table}, parent)
    , m_config(std::move(config))
    , m_fields(std::make_unique<Ui::RegistryFields>())
{
    setObjectName(m_config.windowName);
    setWindowTitle(m_config.caption);
    buildFrame();
}

RegistryWindow::~RegistryWindow() = default;

// ------------------------------------------------------------------ building
void RegistryWindow::buildFrame()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 8, 16, 12);
    outer->setSpacing(6);

    auto* titolo = new QLabel(m_config.heading, this);
    titolo->setObjectName(QStringLiteral("titolo"));
    titolo->setAlignment(Qt::AlignCenter);
    outer->addWidget(titolo);

    // The tab strip stands right above the panels, at their left edge.
    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    m_strip = new QTabBar(this);
    m_strip->setObjectName(QStringLiteral("STRIP"));
    m_strip->setDrawBase(false);
    m_strip->setExpanding(false);
    m_strip->addTab(QStringLiteral("Dati anagrafici"));
    m_strip->addTab(QStringLiteral("Cartelle e immagini"));
    column->addWidget(m_strip);

    m_panels = new QStackedWidget(this);
    m_panels->setObjectName(QStringLiteral("pannelli"));
    column->addWidget(m_panels, 1);

    // "Dati anagrafici": fields, the window's own controls, the tree, the record buttons.
    auto* pict = new QFrame;
    pict->setObjectName(QStringLiteral("PICT"));
    pict->setFrameShape(QFrame::StyledPanel);
    m_pict = pict;
    m_pictLayout = new QGridLayout(m_pict);
    m_pictLayout->setContentsMargins(18, 14, 18, 12);
    m_pictLayout->setHorizontalSpacing(18);
    m_pictLayout->setVerticalSpacing(10);

    auto* fields = new QWidget(m_pict);
    m_fields->setupUi(fields);
    m_pictLayout->addWidget(fields, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    auto* treeColumn = new QVBoxLayout;
    treeColumn->setSpacing(4);
    auto* treeLabel = new QLabel(QStringLiteral("Elenco"), m_pict);
    treeLabel->setObjectName(QStringLiteral("lbl_elenco"));
    treeColumn->addWidget(treeLabel);
    m_tree = new QTreeWidget(m_pict);
    m_tree->setObjectName(QStringLiteral("Outline1"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setMinimumWidth(250);
    m_tree->setUniformRowHeights(true);
    m_tree->setExpandsOnDoubleClick(true);
    treeColumn->addWidget(m_tree, 1);
    m_pictLayout->addLayout(treeColumn, 0, 1, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    buttons->addWidget(makeRecordButton(m_pict, "nw", "Nuovo"));
    buttons->addWidget(makeRecordButton(m_pict, "sav", "Salva"));
    buttons->addWidget(makeRecordButton(m_pict, "agg", "Modifica"));
    buttons->addWidget(makeRecordButton(m_pict, "cancell", "Elimina"));
    buttons->addWidget(makeRecordButton(m_pict, "anl", "Annulla"));
    buttons->addStretch(1);
    m_pictLayout->addLayout(buttons, 2, 0, 1, 2);
    m_pictLayout->setRowStretch(1, 1);
    m_pictLayout->setColumnStretch(1, 1);
    m_panels->addWidget(m_pict);

    // "Cartelle e immagini"
    m_pict3 = new QWidget;
    m_folderBrowser = new FolderBrowser(m_pict3, this);
    m_pict3->setObjectName(QStringLiteral("Pict3"));
    m_panels->addWidget(m_pict3);

    // The panels keep a sensible width on a wide screen.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(column, 30);
    centred->addStretch(1);
    outer->addLayout(centred, 1);

    connect(m_strip, &QTabBar::currentChanged, this, &RegistryWindow::mostraPannello);

    m_registryTree = new RegistryTree(m_tree, m_config.table, this);
    m_picture = new PictureField(m_fields->fotoANA, m_fields->immagine, m_fields->LEVA, this);
    m_contacts = new ContactButtons({m_fields->tel, m_fields->CELLULARE, m_fields->EMAIL, m_fields->URL},
                                    {m_fields->chiamatel, m_fields->chiamacell, m_fields->senmail, m_fields->web}, this);
}

void RegistryWindow::setExtras(QWidget* extras)
{
    if (!extras)
        return;
    extras->setParent(m_pict);
    m_pictLayout->addWidget(extras, 1, 0, Qt::AlignTop | Qt::AlignLeft);
    extras->show();
}

void RegistryWindow::addPanel(const QString& tabText, QWidget* panel)
{
    if (!panel)
        return;
    const int at = m_strip->count() - 1;   // before "Cartelle e immagini"
    m_panels->insertWidget(at, panel);
    m_strip->insertTab(at, tabText);
    m_strip->setCurrentIndex(0);
    m_panels->setCurrentIndex(0);
}

void RegistryWindow::finishSetup()
{
    if (m_setupDone)
        return;
    m_setupDone = true;
    Ui::RegistryFields& f = *m_fields;
    f.cognome->setMaxLength(m_config.nameLength);
    f.nome->setMaxLength(m_config.nameLength);
    f.FAX->setMaxLength(m_config.faxLength);
    f.cognome->setObjectName(m_config.surnameBox);
    f.Text1->setTabChangesFocus(true);   // Tab leaves the notes like any other box
    f.nome->setObjectName(m_config.nameBox);

    const std::pair<QWidget*, const char*> bound[] = {
        {f.codice, "CODICE"}, {f.cognome, "COGNOME"}, {f.nome, "NOME"}, {f.ragionesociale, "RAG_SOC"},
        {f.indirizzo, "INDIRIZZO"}, {f.cap, "CAP"}, {f.citta, "CITTA"}, {f.prov, "PROV"},
        {f.tel, "TELEFONI"}, {f.CELLULARE, "CELLULARE"}, {f.FAX, "FAX"}, {f.EMAIL, "EMAIL"},
        {f.URL, "URL"}, {f.cf, "C_FISCALE"}, {f.piva, "P_IVA"}, {f.Text1, "NOTE"},
    };
    for (const auto& [control, field] : bound)
        bindField(control, QString::fromLatin1(field));
    setFlavour(Flavour::Motore);
    setCodeField(f.codice);
    // The code check runs for new and modified records alike: a record keeps its own code.
    setCodeCheck(CodeCheck::NuovoEModifica);
    setupEditing();
    connectControls();
    ricaricaElenco();
    m_elencoFresco = true;   // the first activation finds the list just read
    setEditingControls(false, false);
    mostraPannello(0);
}

void RegistryWindow::connectControls()
{
    Ui::RegistryFields& f = *m_fields;
    for (QWidget* w : {static_cast<QWidget*>(f.codice), static_cast<QWidget*>(f.cognome), static_cast<QWidget*>(f.nome),
                       static_cast<QWidget*>(f.indirizzo), static_cast<QWidget*>(f.citta), static_cast<QWidget*>(f.prov)})
        w->installEventFilter(this);

    // The surname must begin with an accepted letter; anything else empties the box.
    connect(f.cognome, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (!registry::surnameStartAccepted(t))
            cognome()->clear();
    });
    connect(f.cf, &QLineEdit::textChanged, this, &RegistryWindow::cfCambiato);
    connect(f.crea, &QPushButton::clicked, this, &RegistryWindow::creaCodiceFiscale);
    connect(f.stampi, &QPushButton::clicked, this, &RegistryWindow::stampaElenco);
    connect(m_registryTree, &RegistryTree::recordChosen, this, &RegistryWindow::mostraRecord);
}

void RegistryWindow::showEvent(QShowEvent* event)
{
    EditingWindow::showEvent(event);
    // Tab follows what the eye sees, once the layout has placed every box.
    if (!m_tabOrderDone) {
        m_tabOrderDone = true;
        if (layout())
            layout()->activate();
        applyReadingTabOrder(m_pict);
    }
}

// ------------------------------------------------------------------ controls

QLineEdit* RegistryWindow::box(RegistryBox b) const
{
    switch (b) {
    case RegistryBox::Codice: return m_fields->codice;
    case RegistryBox::Cognome: return m_fields->cognome;
    case RegistryBox::Nome: return m_fields->nome;
    case RegistryBox::Indirizzo: return m_fields->indirizzo;
    case RegistryBox::Citta: return m_fields->citta;
    case RegistryBox::Prov: return m_fields->prov;
    case RegistryBox::Piva: return m_fields->piva;
    case RegistryBox::Cf: return m_fields->cf;
    case RegistryBox::None: break;
    }
    return nullptr;
}

QLineEdit* RegistryWindow::codice() const { return m_fields->codice; }
QLineEdit* RegistryWindow::cognome() const { return m_fields->cognome; }
QLineEdit* RegistryWindow::nome() const { return m_fields->nome; }
QLineEdit* RegistryWindow::ragioneSociale() const { return m_fields->ragionesociale; }
QLineEdit* RegistryWindow::indirizzo() const { return m_fields->indirizzo; }
QLineEdit* RegistryWindow::cap() const { return m_fields->cap; }
QLineEdit* RegistryWindow::citta() const { return m_fields->citta; }
QLineEdit* RegistryWindow::prov() const { return m_fields->prov; }
QLineEdit* RegistryWindow::cf() const { return m_fields->cf; }
QLineEdit* RegistryWindow::piva() const { return m_fields->piva; }
QLabel* RegistryWindow::picture() const { return m_fields->fotoANA; }
QLabel* RegistryWindow::folderPicture() const { return m_folderBrowser->picture(); }

void RegistryWindow::mostraPannello(int index)
{
    if (index < 0 || index >= m_panels->count())
        return;
    if (m_strip->currentIndex() != index)
        m_strip->setCurrentIndex(index);   // comes back here through currentChanged
    m_panels->setCurrentIndex(index);
}

// Browsing: "Apri" usable, "Crea", "Foto" and the picture's "Elimina" not, the tree usable.
// Editing: the opposite.
void RegistryWindow::setEditingControls(bool editing, bool nuovo)
{
    m_fields->web->setEnabled(!editing);
    m_fields->crea->setEnabled(editing);
    m_picture->setEditable(editing);
    m_tree->setEnabled(!editing);
    statoExtras(editing, nuovo);
}

// ------------------------------------------------------------------ list and tree

void RegistryWindow::ricaricaElenco()
{
    apriOrigine(registry::listQuery(m_config.table));
    m_registryTree->reload(motoreDb().database());
}

void RegistryWindow::mostraNellElenco(const QString& codice)
{
    Database* db = motoreDb().database();
    const std::optional<qint64> id = db ? registry::rowIdOfCode(*db, m_config.table, codice) : std::nullopt;
    if (id && motoreDb().findRowId(*id))
        EditingWindow::mostraRecord();
}

QTreeWidgetItem* RegistryWindow::nodoDelCodice(const QString& codice) const
{
    return m_registryTree->nodeOfCode(codice);
}

void RegistryWindow::mostraDaAlbero(QTreeWidgetItem* item)
{
    if (item && item->parent())
        mostraRecord(RegistryTree::codeOf(item));
}

void RegistryWindow::mostraRecord(const QString& codice)
{
    if (operazioneInCorso())
        return;
    apriOrigine(registry::recordQuery(m_config.table), {codice});
    statoPulsantiIniziale();
}

// ------------------------------------------------------------------ record flows

void RegistryWindow::onNuovo()
{
    m_nuovo = true;
    m_cittaMancante = false;
    EditingWindow::onNuovo();   // motore_nuovo, the boxes unlocked, focus on the code
    if (operazioneInCorso())
        setEditingControls(true, true);
}

void RegistryWindow::onModifica()
{
    m_nuovo = false;
    m_cittaMancante = false;
    EditingWindow::onModifica();
    if (operazioneInCorso())
        setEditingControls(true, false);
}

void RegistryWindow::onSalva()
{
    if (!operazioneInCorso())
        return;
    primaDeiControlli();

    registry::RegistryValues v{codice()->text(), cognome()->text(), nome()->text(), ragioneSociale()->text(),
                               indirizzo()->text(), citta()->text(), prov()->text(), piva()->text(), cf()->text()};
    registry::fillBlankNames(v);
    ragioneSociale()->setText(v.ragioneSociale);
    cognome()->setText(v.cognome);
    nome()->setText(v.nome);

    const registry::RegistryCheck c = registry::checkRegistry(v, [this] {
        return controllaCodice();
    });
    if (!c.ok) {
        if (!c.message.isEmpty())
            msg().show(c.message, c.icon, MsgButtons::Ok);
        if (QLineEdit* b = box(c.focus))
            b->setFocus();
        return;
    }
    if (!chiediPrimaDiSalvare(v))
        return;

    bloccaCampi();
    if (!salvaRecord())
        return;   // the failure is shown; still editing with what the user typed
    m_ritornoCf = false;
    m_cittaMancante = false;
    setEditingControls(false, false);
    ricaricaElenco();
    // The record just stored stays on screen, within the whole list, so that the next
    // "Modifica" is about the record the user sees.
    mostraNellElenco(m_codiceScritto);
    focusDopoRegistrazione();
    dopoSalva();
    emit salvato();
}

// A fiscal code or VAT number with a fault is stored only when the user says so; a No keeps
// the record in editing with the focus on the box.
bool RegistryWindow::chiediPrimaDiSalvare(const registry::RegistryValues& v)
{
    for (const registry::RegistryQuestion& q : registry::codeFaultQuestions(v, m_checkers)) {
        if (msg().askDestructive(q.text, q.icon))
            continue;
        if (QLineEdit* b = box(q.focus))
            b->setFocus();
        return false;
    }
    return true;
}

// After a save or a cancel the focus rests on "Modifica" (or "Nuovo"), never on "Elimina".
void RegistryWindow::focusDopoRegistrazione()
{
    for (const char* name : {"agg", "nw"})
        if (QAbstractButton* b = recordButton(QString::fromLatin1(name)); b && b->isEnabled()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void RegistryWindow::onAnnulla()
{
    bloccaCampi();
    annullaModifica();
    m_ritornoCf = false;
    m_cittaMancante = false;
    setEditingControls(false, false);
    focusDopoRegistrazione();
    dopoAnnulla();
    emit annullato();
}

void RegistryWindow::onActivated()
{
    state().tipo_anagrafica = m_config.tipoAnagrafica;
    mostraPannello(0);
    // Back from the fiscal-code window, or from any window opened while editing: what the
    // user typed stays as it is.
    const bool keep = operazioneInCorso() || m_ritornoCf;
    if (!keep) {
        m_ritornoCf = false;
        if (!m_elencoFresco)
            ricaricaElenco();
    }
    m_elencoFresco = false;
    EditingWindow::onActivated();
    if (!keep)
        setEditingControls(false, false);
    attivazione();
}

void RegistryWindow::recordMostrato()
{
    const RecordSet& ds = motoreDb();
    const bool current = ds.editMode() != RecordSet::EditMode::None || (!ds.bof() && !ds.eof());
    m_picture->setBytes(current ? ds.value(QStringLiteral("FOTO")).toByteArray() : QByteArray());
}

bool RegistryWindow::scriviCampi(RecordSet& ds)
{
    ds.setValue(QStringLiteral("FOTO"), m_picture->storedValue());
    m_codiceScritto = ds.text(QStringLiteral("CODICE"));
    return true;
}

// ------------------------------------------------------------------ boxes left

bool RegistryWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or a menu taking the focus for a moment is not leaving the box. The
        // town and province run once the focus has settled, so that their message boxes never
        // interrupt a focus change (a click on "Annulla" reaches its button).
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == citta())
                QTimer::singleShot(0, this, &RegistryWindow::lasciaCitta);
            else if (watched == prov())
                QTimer::singleShot(0, this, &RegistryWindow::lasciaProv);
            else
                copiaUltimi(watched);
        }
    }
    return EditingWindow::eventFilter(watched, event);
}

bool RegistryWindow::copiaUltimiValori() const
{
    return true;
}

void RegistryWindow::copiaUltimi(QObject* box)
{
    if (!copiaUltimiValori())
        return;
    ProgramState& s = state();
    if (box == cognome())
        s.ultimo_cognome = cognome()->text();
    else if (box == nome())
        s.ultimo_nome = nome()->text();
    else if (m_config.copiesAddressAndCode && box == indirizzo())
        s.ultimo_indirizzo = indirizzo()->text();
    else if (m_config.copiesAddressAndCode && box == codice())
        s.cliente_corrente = codice()->text();
}

void RegistryWindow::lasciaCitta()
{
    m_cittaMancante = false;
    if (!operazioneInCorso() || citta()->isReadOnly())
        return;
    // The user is cancelling: no question stands in the way of "Annulla".
    if (QApplication::focusWidget() && QApplication::focusWidget() == recordButton(QStringLiteral("anl")))
        return;
    const QString town = citta()->text();
    if (town.trimmed().isEmpty()) {
        if (m_nuovo) {
            msg().error(QStringLiteral("Campo obbligatorio!"));
            citta()->setFocus();
        }
        return;
    }
    // The name is bound as it is: "L'Aquila" and "Sant'Agata" are found like any other.
    if (const std::optional<Town> t = findTown(town)) {
        cap()->setText(t->cap);
        prov()->setText(t->prov);
        return;
    }
    msg().info(QStringLiteral("Località non presente in archivio"));
    m_cittaMancante = true;
    cap()->clear();
    prov()->clear();
}

void RegistryWindow::lasciaProv()
{
    if (!operazioneInCorso() || prov()->isReadOnly())
        return;
    prov()->setText(prov()->text().toUpper());
    if (!m_cittaMancante)
        return;
    // Asked once for a missing town: either answer settles it until the town is left again.
    m_cittaMancante = false;
    if (!msg().askYesNo(QStringLiteral("Salvo la località ?")))
        return;
    QString error;
    if (!addTown({citta()->text().trimmed(), cap()->text().trimmed(), prov()->text().trimmed()}, &error))
        msg().error(error);
}

void RegistryWindow::cfCambiato()
{
    const bool unknown = registry::fiscalCodeHasUnknownTown(cf()->text());
    if (unknown && !m_cfAvvisato && operazioneInCorso())
        msg().warning(registry::kMsgLocalitaCfSconosciuta);
    m_cfAvvisato = unknown;
}

// ------------------------------------------------------------------ list print

void RegistryWindow::stampaElenco()
{
    stampaElencoAnagrafica(this, state().DB_PRINCIPALE, m_config.table, m_config.listHeading);
}

void RegistryWindow::setPreviewHandler(std::function<void(const QList<RecordedPage>&)> handler)
{
    setPrintPreviewHandler(std::move(handler));
}

void RegistryWindow::mostraAnteprima(const QList<RecordedPage>& pages)
{
    mostraAnteprimaStampa(this, pages);
}

// ------------------------------------------------------------------ fiscal code

void RegistryWindow::setFiscalCodeOpener(std::function<void(RegistryWindow&)> opener)
{
    fiscalCodeOpener() = std::move(opener);
}

void RegistryWindow::creaCodiceFiscale()
{
    m_ritornoCf = true;
    state().tipo_anagrafica = m_config.tipoAnagrafica;
    if (fiscalCodeOpener())
        fiscalCodeOpener()(*this);
}

void RegistryWindow::assegnaCodiceFiscale(const QString& code)
{
    cf()->setText(code);
    piva()->setFocus();
}

} // namespace qv
