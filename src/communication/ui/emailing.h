#pragma once
// The e-mail window "Emailing" (caption "E-Mailing", heading "E - mailing"): recipients picked
// from the customers and suppliers or typed, a message made of a quote, an order or free text,
// the mail settings (stored as soon as they change), and the sending with its log.
//
// The sending runs beside the window (SmtpSender): the window stays usable, "Ferma" ends the
// batch after the message in flight, "Invia" cannot start a second batch, and the window does
// not close while a batch runs (it offers to stop and close once the message in flight is done).
// Every recipient tried gets a row in the sent log, with its address and its outcome.

#include "communication/mailbatch.h"
#include "communication/mailpassword.h"
#include "communication/mailstore.h"
#include "communication/smtpsender.h"
#include "frame/ui/workwindow.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class Emailing;
}

namespace qv {

class Emailing : public WorkWindow {
    Q_OBJECT
public:
    explicit Emailing(QWidget* parent = nullptr);
    ~Emailing() override;

    // How the SMTP password is asked when the keyring has none (or there is no keyring): the
    // program shows a password box; tests answer it. nullopt: the user cancelled.
    using PasswordPrompt = std::function<std::optional<QString>(const QString& prompt)>;
    static void setPasswordPrompt(PasswordPrompt prompt);

    bool sending() const { return m_sender.isRunning() || m_preparing; }
    std::vector<MailRecipient> recipients() const;
    // The message as it would be sent now.
    QString messageText() const;
    // The settings as the boxes show them.
    MailSettings settingsShown() const;

    void invia();
    void ferma();

protected:
    void onActivated() override;
    bool queryClose() override;

private:
    void fillLists();
    void fillSentGrid();
    void appendSentRow(const SentMail& m);
    void addRecipient(const MailRecipient& r);
    void addTyped();
    void showQuote(int row);
    void showOrder(int row);
    void saveSettings();
    void start(MailBatchPlan plan, bool passwordFromKeyring, bool keepPassword);
    void log(const QString& line);
    void logSending(int index, const QString& outcome);
    void updateButtons();
    void focusField(MailBatchPlan::Field field);

    std::unique_ptr<Ui::Emailing> ui;
    MailPicks m_customers;
    MailPicks m_suppliers;
    MailPicks m_orders;
    MailPicks m_quotes;
    MailSettings m_saved;
    SmtpSender m_sender;
    MailPasswordVault m_vault;
    MailBatchPlan m_batch;          // the batch running (its password is cleared once started)
    bool m_preparing = false;       // waiting for the keyring or the password
    bool m_passwordFromKeyring = false;
    bool m_keepPassword = false;    // store the typed password in the keyring once it is accepted
    QString m_pendingPassword;
    bool m_stopRequested = false;
    bool m_closeWhenDone = false;
    QString m_logError;
    QString m_refusedTyped;         // the typed address last refused, not refused twice in a row
};

inline constexpr const char* kMsgConfermaCancellaMessaggio = "Confermi la cancellazione del messaggio?";
inline constexpr const char* kMsgInvioInCorso =
    "È in corso l'invio delle e-mail. Interrompere l'invio e chiudere la finestra appena è "
    "terminato il messaggio in corso?";
inline constexpr const char* kMsgOrdineNonTrovato = "L'ordine non è più in archivio.";

} // namespace qv
