#include "masterdata/ui/registrywindow.h"

#include "ui_registryfields.h"
#include "ui_registryfolders.h"

#include "frame/programstate.h"
#include "masterdata/towns/towns.h"
#include "platform/database.h"
#include "platform/drawing/recordingsurface.h"
#include "platform/messages.h"
#include "platform/picturefile.h"
#include "platform/scanner.h"
#include "platform/shell.h"
#include "platform/ui/printpreviewwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStorageInfo>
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

std::function<void(const QList<RecordedPage>&)>& previewHandler()
{
    static std::function<void(const QList<RecordedPage>&)> handler;
    return handler;
}

// The role of a tree node that keeps the record's code.
constexpr int kCodeRole = Qt::UserRole + 1;

void showScaled(QLabel* label, const QPixmap& pix)
{
    if (pix.isNull()) {
        label->clear();
        return;
    }
    label->setPixmap(pix.scaled(label->size() - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation));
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
    : EditingWindow(EditingSpec{.table = config.table}, parent)
    , m_config(std::move(config))
    , m_fields(std::make_unique<Ui::RegistryFields>())
    , m_folders(std::make_unique<Ui::RegistryFolders>())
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
    m_folders->setupUi(m_pict3);
    m_pict3->setObjectName(QStringLiteral("Pict3"));
    m_panels->addWidget(m_pict3);

    // The panels keep a sensible width on a wide screen.
    auto* centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addLayout(column, 30);
    centred->addStretch(1);
    outer->addLayout(centred, 1);

    connect(m_strip, &QTabBar::currentChanged, this, &RegistryWindow::mostraPannello);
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
    riempiDischi();
    mostraCartella(QDir::homePath());
    ricaricaElenco();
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

    connect(f.immagine, &QPushButton::clicked, this, &RegistryWindow::scegliFoto);
    connect(f.LEVA, &QPushButton::clicked, this, &RegistryWindow::eliminaFoto);
    connect(f.chiamatel, &QPushButton::clicked, this, &RegistryWindow::componiTelefono);
    connect(f.chiamacell, &QPushButton::clicked, this, &RegistryWindow::componiCellulare);
    connect(f.senmail, &QPushButton::clicked, this, &RegistryWindow::inviaMail);
    connect(f.web, &QPushButton::clicked, this, &RegistryWindow::apriWeb);
    connect(f.crea, &QPushButton::clicked, this, &RegistryWindow::creaCodiceFiscale);
    connect(f.stampi, &QPushButton::clicked, this, &RegistryWindow::stampaElenco);

    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { mostraDaAlbero(item); });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (item && item->childCount() > 0)
            item->setExpanded(!item->isExpanded());
        else
            mostraDaAlbero(item);
    });

    Ui::RegistryFolders& d = *m_folders;
    connect(d.Drive1, &QComboBox::activated, this, [this](int i) {
        mostraCartella(m_folders->Drive1->itemData(i).toString());
    });
    connect(d.Dir1, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { mostraCartellaDaLista(); });
    connect(d.Dir1, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { mostraCartellaDaLista(); });
    connect(d.File1, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (item)
            mostraFile(QDir(m_folder).filePath(item->text()));
    });
    connect(d.apri, &QPushButton::clicked, this, &RegistryWindow::soloImmagini);
    connect(d.importa, &QPushButton::clicked, this, &RegistryWindow::acquisisciDaScanner);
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
QLabel* RegistryWindow::folderPicture() const { return m_folders->foto; }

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
    Ui::RegistryFields& f = *m_fields;
    f.web->setEnabled(!editing);
    f.crea->setEnabled(editing);
    f.immagine->setEnabled(editing);
    f.LEVA->setEnabled(editing);
    m_tree->setEnabled(!editing);
    statoExtras(editing, nuovo);
}

// ------------------------------------------------------------------ list and tree

void RegistryWindow::ricaricaElenco()
{
    m_showingOne = false;
    const QString table = Database::quoteName(m_config.table);
    apriOrigine(QStringLiteral("SELECT * FROM %1 ORDER BY cognome, nome, rowid").arg(table));

    m_tree->clear();
    Database* db = motoreDb().database();
    if (!db)
        return;
    const SqlRows r = db->query(QStringLiteral("SELECT COGNOME, NOME, CODICE, RAG_SOC FROM %1 ORDER BY cognome, nome, rowid").arg(table));
    QList<registry::TreeRecord> records;
    records.reserve(qsizetype(r.rows.size()));
    for (const QVariantList& row : r.rows)
        records.append({row.value(0).toString(), row.value(1).toString(), row.value(2).toString(), row.value(3).toString()});
    const QList<registry::TreeGroup> groups = registry::buildTree(records);
    QList<QTreeWidgetItem*> top;
    top.reserve(groups.size());
    for (const registry::TreeGroup& g : groups) {
        auto* node = new QTreeWidgetItem(QStringList{g.letter});
        for (const registry::TreeLeaf& leaf : g.leaves) {
            auto* child = new QTreeWidgetItem(node, QStringList{leaf.text});
            child->setData(0, kCodeRole, leaf.codice);
        }
        top.append(node);
    }
    m_tree->addTopLevelItems(top);
    m_tree->collapseAll();
}

QTreeWidgetItem* RegistryWindow::nodoDelCodice(const QString& codice) const
{
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* g = m_tree->topLevelItem(i);
        for (int j = 0; j < g->childCount(); ++j)
            if (g->child(j)->data(0, kCodeRole).toString() == codice)
                return g->child(j);
    }
    return nullptr;
}

void RegistryWindow::mostraDaAlbero(QTreeWidgetItem* item)
{
    if (!item || !item->parent() || operazioneInCorso())
        return;
    const QVariant code = item->data(0, kCodeRole);
    m_showingOne = true;
    apriOrigine(QStringLiteral("SELECT * FROM %1 WHERE CODICE = ?").arg(Database::quoteName(m_config.table)),
                {code.toString()});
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

    state().CODICE_CORRENTE = v.codice;
    const registry::RegistryCheck c = registry::checkRegistry(v, [this] {
        if (!controllaCodice())
            return false;
        state().CODICE_DOPPIO = false;
        return true;
    });
    if (!c.ok) {
        if (!c.message.isEmpty())
            msg().show(c.message, c.icon, MsgButtons::Ok);
        if (QLineEdit* b = box(c.focus))
            b->setFocus();
        return;
    }

    bloccaCampi();
    if (!salvaRecord())
        return;   // the failure is shown; still editing with what the user typed
    m_ritornoCf = false;
    m_cittaMancante = false;
    setEditingControls(false, false);
    ricaricaElenco();
    dopoSalva();
    emit salvato();
}

void RegistryWindow::onAnnulla()
{
    bloccaCampi();
    annullaModifica();
    m_ritornoCf = false;
    m_cittaMancante = false;
    setEditingControls(false, false);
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
        ricaricaElenco();
    }
    EditingWindow::onActivated();
    if (!keep)
        setEditingControls(false, false);
    attivazione();
}

void RegistryWindow::recordMostrato()
{
    const RecordSet& ds = motoreDb();
    const bool current = ds.editMode() != RecordSet::EditMode::None || (!ds.bof() && !ds.eof());
    m_foto = current ? ds.value(QStringLiteral("FOTO")).toByteArray() : QByteArray();
    mostraFoto();
}

bool RegistryWindow::scriviCampi(RecordSet& ds)
{
    ds.setValue(QStringLiteral("FOTO"), m_foto.isEmpty() ? QVariant() : QVariant(m_foto));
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

// ------------------------------------------------------------------ picture

void RegistryWindow::mostraFoto()
{
    QPixmap pix;
    if (!m_foto.isEmpty())
        pix.loadFromData(m_foto);
    showScaled(m_fields->fotoANA, pix);
}

void RegistryWindow::scegliFoto()
{
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Foto"), m_folder,
                                                      QStringLiteral("Immagini bmp, jpg (*.bmp *.jpg *.jpeg *.png)"));
    if (!path.isEmpty())
        caricaFoto(path);
}

bool RegistryWindow::caricaFoto(const QString& path)
{
    const auto bytes = readPictureFile(path);
    if (!bytes)
        return false;
    m_foto = *bytes;
    mostraFoto();
    return true;
}

void RegistryWindow::eliminaFoto()
{
    if (!confirmPictureRemoval(m_foto))
        return;
    m_foto.clear();
    mostraFoto();
}

// ------------------------------------------------------------------ contacts

namespace {
void openContact(const QUrl& url)
{
    if (!url.isValid())
        return;
    if (!shell::openUrl(url))
        msg().warning(QStringLiteral("Nessun programma disponibile per aprire ") + url.toString());
}
} // namespace

void RegistryWindow::componiTelefono()
{
    openContact(registry::telUrl(m_fields->tel->text()));
}

void RegistryWindow::componiCellulare()
{
    openContact(registry::telUrl(m_fields->CELLULARE->text()));
}

void RegistryWindow::inviaMail()
{
    openContact(registry::mailUrl(m_fields->EMAIL->text()));
}

void RegistryWindow::apriWeb()
{
    state().indirizzo_web = m_fields->URL->text();
    openContact(registry::webUrl(m_fields->URL->text()));
}

// ------------------------------------------------------------------ list print

RegistryListSnapshot RegistryWindow::elencoDaStampare() const
{
    Database* db = state().DB_PRINCIPALE;
    if (!db)
        return {};
    return readRegistryList(*db, m_config.table, m_config.listHeading);
}

void RegistryWindow::stampaElenco()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const RegistryListSnapshot list = elencoDaStampare();
    if (list.rows.isEmpty()) {
        QApplication::restoreOverrideCursor();
        msg().info(QStringLiteral("Nessun record in archivio!"));
        return;
    }
    RecordingSurface surface(landscapeA4());
    drawRegistryList(surface, list);
    QApplication::restoreOverrideCursor();
    mostraAnteprima(surface.pages());
}

void RegistryWindow::setPreviewHandler(std::function<void(const QList<RecordedPage>&)> handler)
{
    previewHandler() = std::move(handler);
}

void RegistryWindow::mostraAnteprima(const QList<RecordedPage>& pages)
{
    if (previewHandler()) {
        previewHandler()(pages);
        return;
    }
    PrintPreviewWindow preview(pages, this);
    preview.exec();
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

// ------------------------------------------------------------------ folders and scanner

void RegistryWindow::riempiDischi()
{
    QComboBox* drives = m_folders->Drive1;
    drives->clear();
    drives->addItem(QDir::homePath(), QDir::homePath());
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes()) {
        if (!s.isValid() || !s.isReady() || s.rootPath() == QDir::homePath())
            continue;
        const QString fs = QString::fromLatin1(s.fileSystemType());
        if (fs == QLatin1String("proc") || fs == QLatin1String("sysfs") || fs == QLatin1String("tmpfs")
            || fs == QLatin1String("devtmpfs") || fs == QLatin1String("overlay"))
            continue;
        drives->addItem(s.rootPath(), s.rootPath());
    }
}

void RegistryWindow::mostraCartella(const QString& path)
{
    QDir dir(path);
    if (path.isEmpty() || !dir.exists())
        return;
    m_folder = dir.absolutePath();
    m_folders->lbl_dir->setText(QStringLiteral("Cartelle: ") + QDir::toNativeSeparators(m_folder));
    QListWidget* dirs = m_folders->Dir1;
    dirs->clear();
    if (!dir.isRoot())
        dirs->addItem(QStringLiteral(".."));
    dirs->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    QListWidget* files = m_folders->File1;
    files->clear();
    QStringList filters;
    if (!m_fileFilter.isEmpty())
        filters << m_fileFilter << m_fileFilter.toUpper();
    files->addItems(dir.entryList(filters, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

void RegistryWindow::mostraCartellaDaLista()
{
    QListWidgetItem* item = m_folders->Dir1->currentItem();
    if (!item)
        return;
    mostraCartella(QDir(m_folder).filePath(item->text()));
}

void RegistryWindow::soloImmagini()
{
    m_fileFilter = QStringLiteral("*.jpg");
    mostraCartella(m_folder);
}

bool RegistryWindow::mostraFile(const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    if (image.isNull()) {
        msg().error(QStringLiteral("Errore, questo non è un file immagine"));
        return false;
    }
    showScaled(m_folders->foto, QPixmap::fromImage(image));
    return true;
}

void RegistryWindow::acquisisciDaScanner()
{
    const QString proposed = QDir(m_folder.isEmpty() ? QDir::homePath() : m_folder).filePath(QStringLiteral("NomeFile.jpg"));
    const std::optional<QString> typed =
        msg().input(QStringLiteral("Digitare il percorso"), QStringLiteral("Acquisizione da scanner"), proposed);
    if (!typed || typed->trimmed().isEmpty())
        return;
    const QString path = typed->trimmed();
    Scanner& sc = scanner();
    QString error;
    const QList<ScannerSource> sources = sc.sources(&error);
    if (sources.isEmpty()) {
        msg().error(error.isEmpty() ? QStringLiteral("Nessuno scanner disponibile.") : error);
        return;
    }
    // The source: the only one, or the one the user names (the last one chosen is offered).
    QString source = sources.first().name;
    if (sources.size() > 1) {
        QStringList labels;
        QString offered = sources.first().label();
        for (const ScannerSource& s : sources) {
            labels << s.label();
            if (s.name == sc.chosenSource())
                offered = s.label();
        }
        const std::optional<QString> chosen = msg().input(
            QStringLiteral("Scegliere la sorgente dell'immagine:\n") + labels.join(QLatin1Char('\n')),
            QStringLiteral("Acquisizione da scanner"), offered);
        if (!chosen)
            return;
        for (const ScannerSource& s : sources)
            if (s.label() == chosen->trimmed() || s.name == chosen->trimmed())
                source = s.name;
    }
    sc.setChosenSource(source);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = sc.acquire(source, path, &error, [](int) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        return true;
    });
    QApplication::restoreOverrideCursor();
    if (!ok) {
        msg().error(error);
        return;
    }
    mostraFile(path);
    mostraCartella(m_folder);
}

} // namespace qv
