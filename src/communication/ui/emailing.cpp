/*
 * Lets the user pick recipients, build a message from a quote, an order or free text, keep the
 * mail settings, and send the batch through SmtpSender. invia saves the settings, plans the batch
 * with planMailBatch, gets the password from the keyring (answered later) or from a prompt, then
 * start hands the SMTP settings and jobs to m_sender. The sender's signals come back to the
 * lambdas set up in the constructor. Each sent or failed message is written to the archive and the
 * grid, a rejected keyring password is removed, and finished resets the batch and may close the
 * window. sending() covers both the keyring wait (m_preparing) and the running sender, and the
 * buttons and recipient list follow it.
 */
#include "communication/ui/emailing.h"

#include "ui_emailing.h"

#include "communication/mailmessage.h"
#include "documents/quotestore.h"
#include "frame/programstate.h"
#include "platform/messages.h"

#include <QFontDatabase>
#include <QHeaderView>
#include <QInputDialog>
#include <QScrollBar>

namespace qv {

namespace {

// The lines kept in the log box: the oldest go first when it is full.
constexpr int kLogLines = 5000;
// The sent log shows its last rows; older ones stay in the archive.
constexpr int kSentRows = 2000;

// Each MailStore in this file is built on the program's main database, and each call makes its own
// MailStore.
Database& archivio()
{
    return *state().DB_PRINCIPALE;
}

// A function-local static, so setPasswordPrompt and askPassword share one prompt across all
// windows; it stays empty until a prompt is set.
Emailing::PasswordPrompt& passwordPrompt()
{
    static Emailing::PasswordPrompt prompt;
    return prompt;
}

// A set prompt answers instead of the dialog. Otherwise a masked QInputDialog is shown, and
// cancelling gives nullopt, while an empty accepted entry gives an empty string.
std::optional<QString> askPassword(QWidget* parent, const QString& text)
{
    if (passwordPrompt())
        return passwordPrompt()(text);
    bool ok = false;
    const QString typed =
        QInputDialog::getText(parent, QStringLiteral("E-Mailing"), text, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return typed;
}

// Row i of the list shows picks.rows[i]; the click handlers rely on this when they index the rows
// with the clicked item's row number.
void fill(QListWidget* list, const MailPicks& picks)
{
    list->clear();
    for (const MailPick& p : picks.rows)
        list->addItem(p.line);
}

} // namespace

void Emailing::setPasswordPrompt(PasswordPrompt prompt)
{
    passwordPrompt() = std::move(prompt);
}

Emailing::Emailing(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Emailing>())
{
    ui->setupUi(this);
    // One line per record: the long lists need not lay out every text to size it.
    for (QListWidget* l : {ui->ListACLI, ui->ListAFORNITORI, ui->ListORDINI, ui->ListPREV, ui->DESTINATARI})
        l->setUniformItemSizes(true);
    setObjectName(QStringLiteral("Emailing"));
    setWindowTitle(QStringLiteral("E-Mailing"));
    sfondoFinestra(this);

    // Fixed-width text keeps the padded columns of the lists and of the quote lines aligned.
    const QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ListACLI, ui->ListAFORNITORI, ui->ListORDINI, ui->ListPREV,
                                                       ui->TXTMESSAGE, ui->TESTO_MAIL, ui->txtOutput})
        w->setFont(mono);
    ui->txtOutput->setMaximumBlockCount(kLogLines);
    // the log is read, not typed into: the mouse selects in it, Tab passes it by
    ui->txtOutput->setFocusPolicy(Qt::ClickFocus);
    ui->pagineMessaggio->setCurrentWidget(ui->TESTO_MAIL);
    ui->INVIATO->horizontalHeader()->setStretchLastSection(true);
    ui->INVIATO->verticalHeader()->setVisible(false);
    // Fixed widths for the recipient and date columns; the outcome column takes the rest through
    // the stretched last section.
    ui->INVIATO->setColumnWidth(0, 220);
    ui->INVIATO->setColumnWidth(1, 140);
    // Ferma stays disabled until a batch runs; updateButtons enables it from then on.
    ui->CMDQUIT->setEnabled(false);

    // the settings, shown once: they change only here, and each change is stored at once
    m_saved = MailStore(archivio()).settings();
    ui->txtDomainName->setText(m_saved.domain);
    ui->txtSMTPMailServerName->setText(m_saved.serverName);
    ui->txtSMTPMailServerAddress->setText(m_saved.serverAddress);
    // An empty stored port shows kDefaultSmtpPort instead of a blank box.
    ui->txtSMTPMailServerPort->setText(m_saved.port.isEmpty() ? QString::number(kDefaultSmtpPort) : m_saved.port);
    ui->txtFrom->setText(m_saved.sender);
    ui->txtSMTPUser->setText(m_saved.user);
    ui->chkTLS->setChecked(m_saved.tlsRequired);
    // Every edit reaches saveSettings, which writes only when the shown settings differ from
    // m_saved.
    for (QLineEdit* box : {ui->txtDomainName, ui->txtSMTPMailServerName, ui->txtSMTPMailServerAddress,
                           ui->txtSMTPMailServerPort, ui->txtFrom, ui->txtSMTPUser})
        connect(box, &QLineEdit::editingFinished, this, &Emailing::saveSettings);
    connect(ui->chkTLS, &QCheckBox::toggled, this, &Emailing::saveSettings);

    // The clicked row indexes m_customers.rows, kept aligned with the list by fill.
    connect(ui->ListACLI, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        const MailPick& p = m_customers.rows.at(size_t(ui->ListACLI->row(it)));
        addRecipient({p.address, p.name});
    });
    // Unlike a customer pick, a supplier pick also clears the quote or order lines shown in
    // TXTMESSAGE.
    connect(ui->ListAFORNITORI, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        const MailPick& p = m_suppliers.rows.at(size_t(ui->ListAFORNITORI->row(it)));
        addRecipient({p.address, p.name});
        ui->TXTMESSAGE->clear();
    });
    connect(ui->ListPREV, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) { showQuote(ui->ListPREV->row(it)); });
    connect(ui->ListORDINI, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { showOrder(ui->ListORDINI->row(it)); });
    connect(ui->txtTo, &QLineEdit::editingFinished, this, &Emailing::addTyped);
    connect(ui->DESTINATARI, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* it) {
        if (sending())
            return;   // the batch reads the list it started with; nothing changes under it
        // takeItem hands the item over, so it is deleted here; the Invia button is then rechecked,
        // since the list may now be empty.
        delete ui->DESTINATARI->takeItem(ui->DESTINATARI->row(it));
        updateButtons();
    });
    connect(ui->componi, &QAbstractButton::clicked, this, [this] {
        ui->pagineMessaggio->setCurrentWidget(ui->TESTO_MAIL);
        ui->TESTO_MAIL->setFocus();
    });
    connect(ui->del_mess, &QAbstractButton::clicked, this, [this] {
        // The confirmation is asked only when there is text to lose; either way the free-text page
        // comes back with the focus.
        if (!ui->TESTO_MAIL->toPlainText().isEmpty()
            && msg().askDestructive(QString::fromUtf8(kMsgConfermaCancellaMessaggio)))
            ui->TESTO_MAIL->clear();
        ui->pagineMessaggio->setCurrentWidget(ui->TESTO_MAIL);
        ui->TESTO_MAIL->setFocus();
    });
    connect(ui->cancello, &QAbstractButton::clicked, this, [this] {
        if (msg().askDestructive(QString::fromUtf8(kMsgConfermaCancellaInviate))) {
            MailStore store(archivio());
            // The grid is refilled from the archive whether or not the clear succeeded, so it
            // shows what the archive still holds.
            if (!store.clearLog())
                msg().error(store.error());
            fillSentGrid();
        }
        updateButtons();
        ui->txtTo->setFocus();
    });
    connect(ui->CMDSEND, &QAbstractButton::clicked, this, &Emailing::invia);
    connect(ui->CMDQUIT, &QAbstractButton::clicked, this, &Emailing::ferma);

    connect(&m_sender, &SmtpSender::progress, this, &Emailing::log);
    connect(&m_sender, &SmtpSender::messageStarted, this, [this](int i) {
        // The index points into m_batch.recipients, set by start; the count shown is one-based, so
        // index 0 of 3 shows "1 di 3".
        log(QStringLiteral("Invio a %1 (%2 di %3)")
                .arg(m_batch.recipients.at(size_t(i)).address)
                .arg(i + 1)
                .arg(m_batch.recipients.size()));
    });
    connect(&m_sender, &SmtpSender::messageSent, this, [this](int i) {
        logSending(i, QString::fromUtf8(kEsitoInviata));
        // Only the first accepted message stores the password, because the flag is cleared here;
        // the pending copy is dropped after every sent message.
        if (m_keepPassword) {
            // the server took the typed password: the keyring keeps it for the next time
            m_keepPassword = false;
            m_vault.write(m_batch.passwordKey, m_pendingPassword);
        }
        m_pendingPassword.clear();
    });
    connect(&m_sender, &SmtpSender::messageFailed, this, [this](int i, const SmtpFailure& f) {
        log(f.line());
        logSending(i, QString::fromUtf8(kEsitoNonInviata).arg(f.text()));
        // A refused login never keeps a typed password, and a password taken from the keyring is
        // removed there so the next invia asks again.
        if (f.kind == SmtpFailure::Kind::Login) {
            m_keepPassword = false;
            m_pendingPassword.clear();
            if (m_passwordFromKeyring) {
                m_vault.remove(m_batch.passwordKey);
                log(QStringLiteral("La password conservata è stata rifiutata: sarà chiesta al prossimo invio."));
            }
        }
    });
    connect(&m_sender, &SmtpSender::finished, this, [this](bool stopped, int sent) {
        // The total comes from the jobs of the batch, read before m_batch is reset. Only the first
        // archive write error is shown, after the batch ends, so no dialog interrupts the sending.
        const int total = int(m_batch.jobs.size());
        log(stopped ? QStringLiteral("Invio interrotto: %1 messaggi inviati su %2.").arg(sent).arg(total)
                    : QStringLiteral("Invio terminato: %1 messaggi inviati su %2.").arg(sent).arg(total));
        m_batch = MailBatchPlan();
        m_pendingPassword.clear();
        updateButtons();
        if (!m_logError.isEmpty()) {
            const QString error = m_logError;
            m_logError.clear();
            msg().error(error);
        }
        // A close asked for in queryClose while a batch ran is carried out here, once the sender
        // has finished.
        if (m_closeWhenDone) {
            m_closeWhenDone = false;
            closeWindow();
        }
    });

    fillSentGrid();
    updateButtons();
    ui->txtTo->setFocus();
}

Emailing::~Emailing() = default;

void Emailing::onActivated()
{
    // The four lists are reloaded at each activation, so the picks reflect the archive as it is
    // now.
    fillLists();
    updateButtons();
}

void Emailing::fillLists()
{
    MailStore store(archivio());
    m_orders = store.orders();
    m_quotes = store.quotes();
    m_customers = store.customers();
    m_suppliers = store.suppliers();
    fill(ui->ListORDINI, m_orders);
    fill(ui->ListPREV, m_quotes);
    fill(ui->ListACLI, m_customers);
    fill(ui->ListAFORNITORI, m_suppliers);
    // Only the first failing list reports its error, so one broken archive does not pile up four
    // dialogs.
    for (const MailPicks* p : {&m_orders, &m_quotes, &m_customers, &m_suppliers})
        if (!p->ok) {
            msg().error(p->error);
            break;
        }
}

void Emailing::fillSentGrid()
{
    MailStore store(archivio());
    bool ok = true;
    // Reads at most kSentRows of the latest log rows; on an error the rows returned are still
    // shown.
    const std::vector<SentMail> rows = store.log(kSentRows, &ok);
    if (!ok)
        msg().error(store.error());
    ui->INVIATO->setRowCount(0);
    for (const SentMail& m : rows)
        appendSentRow(m);
}

void Emailing::appendSentRow(const SentMail& m)
{
    QTableWidget* grid = ui->INVIATO;
    const int row = grid->rowCount();
    grid->insertRow(row);
    grid->setItem(row, 0, new QTableWidgetItem(m.recipient));
    grid->setItem(row, 1, new QTableWidgetItem(m.when.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))));
    grid->setItem(row, 2, new QTableWidgetItem(m.outcome));
    // The grid stays at kSentRows: with 2000 rows, row 2000 is inserted and the top row removed,
    // leaving 2000.
    if (row >= kSentRows)
        grid->removeRow(0);
    grid->scrollToBottom();
}

std::vector<MailRecipient> Emailing::recipients() const
{
    std::vector<MailRecipient> out;
    for (int i = 0; i < ui->DESTINATARI->count(); ++i) {
        const QListWidgetItem* it = ui->DESTINATARI->item(i);
        // The address is the item's text and the name sits in its UserRole data, as addRecipient
        // stores them.
        out.push_back({it->text(), it->data(Qt::UserRole).toString()});
    }
    return out;
}

void Emailing::addRecipient(const MailRecipient& r)
{
    if (r.address.isEmpty())
        return;
    for (const MailRecipient& have : recipients())
        if (have.address.compare(r.address, Qt::CaseInsensitive) == 0)
            return;   // one message per address
    auto* it = new QListWidgetItem(r.address);
    it->setData(Qt::UserRole, r.name);
    ui->DESTINATARI->addItem(it);
    updateButtons();
}

void Emailing::addTyped()
{
    const QString typed = ui->txtTo->text().trimmed();
    if (typed.isEmpty())
        return;
    const std::optional<MailParty> party = parseMailParty(typed);
    if (!party) {
        // A refused text is kept in the box and warned about only once, so repeated
        // editingFinished for the same text does not show the warning again.
        if (typed != m_refusedTyped) {
            m_refusedTyped = typed;
            msg().warning(QString::fromUtf8(kMsgDestinatarioNonValido).arg(typed));
        }
        return;
    }
    m_refusedTyped.clear();
    addRecipient({party->address, party->name});
    ui->txtTo->clear();
}

void Emailing::showQuote(int row)
{
    const MailPick& p = m_quotes.rows.at(size_t(row));
    // The quote is looked up by key; the subject is filled in only when the user has left it
    // blank.
    const std::optional<QStringList> lines = MailStore(archivio()).quoteMessage(p.key);
    if (!lines) {
        msg().warning(QString::fromUtf8(kMsgPreventivoNonTrovato));
        return;
    }
    ui->TXTMESSAGE->clear();
    ui->TXTMESSAGE->addItems(*lines);
    ui->pagineMessaggio->setCurrentWidget(ui->TXTMESSAGE);
    if (ui->txtSubject->text().trimmed().isEmpty())
        ui->txtSubject->setText(QStringLiteral("Preventivo ") + p.key);
}

void Emailing::showOrder(int row)
{
    const MailPick& p = m_orders.rows.at(size_t(row));
    const std::optional<QString> text = MailStore(archivio()).orderText(p.rowid);
    if (!text) {
        msg().warning(QString::fromUtf8(kMsgOrdineNonTrovato));
        return;
    }
    ui->TXTMESSAGE->clear();
    // The order text is brought to CRLF line ends and then split on them, so each line of the
    // order becomes one list item.
    ui->TXTMESSAGE->addItems(withCrLf(*text).split(QStringLiteral("\r\n")));
    ui->pagineMessaggio->setCurrentWidget(ui->TXTMESSAGE);
    if (ui->txtSubject->text().trimmed().isEmpty())
        ui->txtSubject->setText(QStringLiteral("Ordine ") + p.key);
}

QString Emailing::messageText() const
{
    // The page on show decides the body: the free-text page gives its plain text, otherwise the
    // quote or order lines are joined by mailBody.
    if (ui->pagineMessaggio->currentWidget() == ui->TESTO_MAIL)
        return ui->TESTO_MAIL->toPlainText();
    QStringList lines;
    for (int i = 0; i < ui->TXTMESSAGE->count(); ++i)
        lines << ui->TXTMESSAGE->item(i)->text();
    return mailBody(lines);
}

MailSettings Emailing::settingsShown() const
{
    MailSettings s;
    s.domain = ui->txtDomainName->text().trimmed();
    s.serverName = ui->txtSMTPMailServerName->text().trimmed();
    s.serverAddress = ui->txtSMTPMailServerAddress->text().trimmed();
    s.port = ui->txtSMTPMailServerPort->text().trimmed();
    s.sender = ui->txtFrom->text().trimmed();
    s.user = ui->txtSMTPUser->text().trimmed();
    s.tlsRequired = ui->chkTLS->isChecked();
    return s;
}

void Emailing::saveSettings()
{
    const MailSettings s = settingsShown();
    // An unchanged set causes no write. m_saved moves only after a successful save, so a failed
    // save is tried again on the next change.
    if (s == m_saved)
        return;
    MailStore store(archivio());
    if (!store.saveSettings(s)) {
        msg().error(store.error());   // the boxes keep what was typed; the next change tries again
        return;
    }
    m_saved = s;
}

void Emailing::focusField(MailBatchPlan::Field field)
{
    using Field = MailBatchPlan::Field;
    switch (field) {
    case Field::Server: ui->txtSMTPMailServerName->setFocus(); break;
    case Field::Port: ui->txtSMTPMailServerPort->setFocus(); break;
    case Field::Sender: ui->txtFrom->setFocus(); break;
    case Field::Subject: ui->txtSubject->setFocus(); break;
    case Field::Recipients: ui->txtTo->setFocus(); break;
    case Field::None: break;
    }
}

void Emailing::invia()
{
    if (sending())
        return;
    // Saving first makes the stored settings match the ones the batch is planned with.
    saveSettings();
    MailBatchPlan plan =
        planMailBatch(settingsShown(), ui->txtSubject->text(), messageText(), recipients(), QDateTime::currentDateTime());
    if (!plan.ok()) {
        msg().warning(plan.error);
        focusField(plan.field);
        return;
    }
    // The body is checked again here, after planning, because an empty body needs the user's
    // confirmation.
    if (messageText().trimmed().isEmpty()) {
        if (!msg().askDestructive(QString::fromUtf8(kMsgMessaggioVuoto)))
            return;
    }
    // An empty passwordKey means no password is needed, so the batch starts at once.
    if (plan.passwordKey.isEmpty()) {
        start(std::move(plan), false, false);
        return;
    }
    // The keyring answers later; meanwhile nothing else can start.
    m_preparing = true;
    updateButtons();
    const QString user = plan.smtp.user;
    // The plan is captured by value and the lambda is mutable, so the callback can fill in the
    // password and move the plan into start. m_preparing is cleared first, so a cancelled prompt
    // leaves the window idle.
    m_vault.read(plan.passwordKey, [this, plan, user](MailPasswordVault::Result r, const QString& stored) mutable {
        m_preparing = false;
        if (r == MailPasswordVault::Result::Found) {
            plan.smtp.password = stored;
            start(std::move(plan), true, false);
            return;
        }
        const std::optional<QString> typed =
            askPassword(this, QStringLiteral("Password del server di posta per l'utente %1:").arg(user));
        if (!typed) {
            updateButtons();
            return;
        }
        plan.smtp.password = *typed;
        // with a keyring, a password the server accepts is kept there; without one it is asked again
        start(std::move(plan), false, r == MailPasswordVault::Result::NotFound);
    });
}

void Emailing::start(MailBatchPlan plan, bool passwordFromKeyring, bool keepPassword)
{
    m_passwordFromKeyring = passwordFromKeyring;
    m_keepPassword = keepPassword;
    // Only a typed password that should be stored is kept aside until the server accepts it.
    m_pendingPassword = keepPassword ? plan.smtp.password : QString();
    m_stopRequested = false;
    m_batch = std::move(plan);
    const SmtpSettings smtp = m_batch.smtp;
    // The settings passed to the sender keep the password, while the copy held for the running
    // batch loses it.
    m_batch.smtp.password.clear();
    log(QStringLiteral("Invio di %1 messaggi tramite %2:%3").arg(m_batch.jobs.size()).arg(smtp.host).arg(smtp.port));
    m_sender.start(smtp, m_batch.jobs);
    updateButtons();
    // "Invia" is disabled now; the focus goes to the log it fills, never to "Ferma", where a
    // stray Enter would stop the batch.
    ui->txtOutput->setFocus();
}

void Emailing::ferma()
{
    if (!m_sender.isRunning())
        return;
    m_sender.stop();
    // Marking the stop request disables Ferma until the next start resets the flag.
    m_stopRequested = true;
    log(QStringLiteral("Interruzione richiesta: l'invio si ferma dopo il messaggio in corso."));
    updateButtons();
    ui->txtTo->setFocus();
}

void Emailing::log(const QString& line)
{
    ui->txtOutput->appendPlainText(line);
    // Moving the cursor to the end keeps the newest line in view.
    ui->txtOutput->moveCursor(QTextCursor::End);
}

void Emailing::logSending(int index, const QString& outcome)
{
    const SentMail m{m_batch.recipients.at(size_t(index)).address, QDateTime::currentDateTime(), outcome};
    MailStore store(archivio());
    // Each outcome goes both to the archive and to the grid; only the first failed archive write
    // is remembered, to be shown when the batch finishes.
    if (!store.logSending(m) && m_logError.isEmpty())
        m_logError = store.error();
    appendSentRow(m);
    updateButtons();
}

void Emailing::updateButtons()
{
    const bool busy = sending();
    // Invia needs an idle window and at least one recipient. Ferma works only while the sender
    // runs and no stop is pending, so it stays off during the keyring wait. Clearing the log needs
    // an idle window and at least one row.
    ui->CMDSEND->setEnabled(!busy && ui->DESTINATARI->count() > 0);
    ui->CMDQUIT->setEnabled(m_sender.isRunning() && !m_stopRequested);
    ui->cancello->setEnabled(!busy && ui->INVIATO->rowCount() > 0);
}

bool Emailing::queryClose()
{
    // An idle window saves its settings and may close.
    if (!sending()) {
        saveSettings();
        return true;
    }
    // Enter keeps the batch going
    if (msg().askDestructive(QString::fromUtf8(kMsgInvioInCorso)) && m_sender.isRunning()) {
        m_closeWhenDone = true;
        ferma();
    }
    return false;
}

} // namespace qv
