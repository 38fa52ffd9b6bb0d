#pragma once
// The rules shared by the three registry windows (customers, suppliers, collaborators),
// without widgets: the checks of "Salva" in their order, the surname's first letter, the
// day of a monthly line, the fiscal code built for an unknown town, the A-Z tree of the
// records, and the addresses the contact buttons open.

#include "platform/messages.h"

#include <QList>
#include <QString>
#include <QUrl>
#include <functional>

namespace qv::registry {

// What an empty surname, first name or company name is stored as.
inline const QString kBlankName = QStringLiteral("          ");   // 10 blanks

// The texts of the registry boxes that "Salva" checks.
struct RegistryValues {
    QString codice;
    QString cognome;
    QString nome;
    QString ragioneSociale;
    QString indirizzo;
    QString citta;
    QString prov;
    QString piva;
    QString cf;
};

// The box a failed check puts the focus on.
enum class RegistryBox { None, Codice, Cognome, Nome, Indirizzo, Citta, Prov, Piva, Cf };

struct RegistryCheck {
    bool ok = true;
    QString message;                   // empty when the code check has already shown its own
    MsgIcon icon = MsgIcon::None;
    RegistryBox focus = RegistryBox::None;
};

// A question "Salva" asks once the checks pass: a No keeps the record in editing with the
// focus on the box. It defaults to No, since Yes stores a value that is known to be wrong.
struct RegistryQuestion {
    QString text;
    MsgIcon icon = MsgIcon::Warning;
    MsgAnswer defaultAnswer = MsgAnswer::No;
    RegistryBox focus = RegistryBox::None;
};

// The checks of a typed fiscal code and VAT number: each returns the fault in the user's
// words, or an empty text for a value that passes.
struct CodeCheckers {
    std::function<QString(const QString&)> fiscalCodeFault;
    std::function<QString(const QString&)> vatNumberFault;
};
// The program's checks (fiscal::fiscalCodeFault with the places of the towns archive,
// fiscal::vatNumberFault).
CodeCheckers standardCodeCheckers();

// The questions of "Salva" for a VAT number and a fiscal code with a fault, in that order:
// "<fault> Salvare comunque?". Empty values are not checked. Run after checkRegistry().
QList<RegistryQuestion> codeFaultQuestions(const RegistryValues& v, const CodeCheckers& checkers);

// A surname, first name or company name that holds nothing but blanks becomes 10 blanks.
void fillBlankNames(RegistryValues& v);

// The checks of "Salva" in their order: code, surname, first name, address, town, province,
// the code's uniqueness (codeInUse shows its own message and answers whether the code is
// taken), VAT number, fiscal code. The first failure is returned. Call fillBlankNames() first.
RegistryCheck checkRegistry(const RegistryValues& v, const std::function<bool()>& codeInUse);

// Whether a typed surname may begin so: its first character, upper-cased, is one of the 24
// letters A-I, L-Z (J and K are not among them). An empty box is accepted.
bool surnameStartAccepted(const QString& text);

// The day of a monthly line (the box "Cadenza mensile, giorno"): a text whose number is 0
// (a text not starting with a digit included) or greater than 31 is emptied.
bool monthDayAccepted(const QString& text);

// A fiscal code written for a town the fiscal-code window does not know holds "XXXX" at
// characters 12 to 15.
bool fiscalCodeHasUnknownTown(const QString& cf);
inline const QString kMsgLocalitaCfSconosciuta = QStringLiteral(
    "ATTENZIONE: la località indicata per la creazione del C.F. non esiste nell'archivio dati; "
    "pertanto il Codice Fiscale creato non è corretto!");

// ---- the tree ----

// One record as the tree lists it, in the order of the list (surname, first name).
struct TreeRecord {
    QString cognome;   // as stored (may be null, empty or blanks)
    QString nome;
    QString codice;
    QString ragioneSociale;
};

struct TreeLeaf {
    QString text;      // COGNOME, ", ", NOME, ", ", CODICE joined; a company with neither
                       // surname nor first name reads RAG_SOC, ", ", CODICE
    QString codice;    // the record's code, as stored
};

struct TreeGroup {
    QString letter;    // "A" .. "Z", or kOtherGroup
    QList<TreeLeaf> leaves;
};

// The node after "Z" that lists surnames beginning with any other character (digits,
// accented capitals, "°").
inline const QString kOtherGroup = QStringLiteral("Altri");

// The groups A..Z and the extra one, every record under exactly one of them, in the order
// given: a blank, empty or missing surname under "A"; a surname whose first character
// upper-cased is a letter A-Z under that letter; any other under kOtherGroup.
QList<TreeGroup> buildTree(const QList<TreeRecord>& records);
// The group a surname goes under.
QString treeGroupOf(const QString& cognome);
// Its place among the groups: 0 = "A" .. 25 = "Z", 26 = kOtherGroup.
int treeGroupIndex(const QString& cognome);
// The text of a record's node.
QString treeLeafText(const TreeRecord& r);

// ---- contacts ----

// tel: with the number's blanks removed; invalid when the box holds nothing.
QUrl telUrl(const QString& number);
// mailto: with the address; invalid when the box holds nothing.
QUrl mailUrl(const QString& address);
// The web address: "http://" in front when it names no scheme; invalid when empty.
QUrl webUrl(const QString& address);

} // namespace qv::registry
