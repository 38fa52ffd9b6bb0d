#include "masterdata/registry/registryrules.h"

#include "masterdata/fiscalcode/codechecks.h"
#include "masterdata/towns/towns.h"
#include "platform/shell.h"

namespace qv::registry {

namespace {

bool isBlank(const QString& s)
{
    return s.trimmed().isEmpty();
}

RegistryCheck fail(const char* text, MsgIcon icon, RegistryBox box)
{
    return {false, QString::fromUtf8(text), icon, box};
}

} // namespace

void fillBlankNames(RegistryValues& v)
{
    for (QString* s : {&v.ragioneSociale, &v.cognome, &v.nome})
        if (isBlank(*s))
            *s = kBlankName;
}

RegistryCheck checkRegistry(const RegistryValues& v, const std::function<bool()>& codeInUse)
{
    if (v.codice.trimmed().isEmpty())
        return fail("Il campo Codice è OBBLIGATORIO", MsgIcon::Warning, RegistryBox::Codice);
    if (isBlank(v.cognome) && isBlank(v.ragioneSociale))
        return fail("Il campo Cognome è OBBLIGATORIO", MsgIcon::Warning, RegistryBox::Cognome);
    if (isBlank(v.nome) && isBlank(v.ragioneSociale))
        return fail("Il campo nome è OBBLIGATORIO", MsgIcon::Warning, RegistryBox::Nome);
    if (v.indirizzo.trimmed().isEmpty())
        return fail("Il campo Indirizzo è OBBLIGATORIO", MsgIcon::Warning, RegistryBox::Indirizzo);
    if (v.citta.trimmed().isEmpty())
        return fail("Il campo Città è OBBLIGATORIO", MsgIcon::Warning, RegistryBox::Citta);
    if (v.prov.trimmed().isEmpty())
        return fail("Il campo Provincia è OBBLIGATORIO", MsgIcon::Warning, RegistryBox::Prov);
    if (codeInUse && codeInUse())
        return {false, {}, MsgIcon::Error, RegistryBox::Codice};
    const QString piva = v.piva.trimmed();
    if (!piva.isEmpty() && piva.size() <= 10)
        return fail("Partita Iva incompleta", MsgIcon::None, RegistryBox::Piva);
    const QString cf = v.cf.trimmed();
    if (!cf.isEmpty() && cf.size() <= 10)
        return fail("Codice Fiscale incompleto", MsgIcon::None, RegistryBox::Cf);
    return {};
}

CodeCheckers standardCodeCheckers()
{
    // A code the towns archive does not know is a fault; without the archive nothing is said.
    const auto placeKnown = [](const QString& code) { return placeCodeKnown(code).value_or(true); };
    return {[placeKnown](const QString& cf) { return fiscal::fiscalCodeFault(cf, placeKnown); }, &fiscal::vatNumberFault};
}

QList<RegistryQuestion> codeFaultQuestions(const RegistryValues& v, const CodeCheckers& checkers)
{
    QList<RegistryQuestion> out;
    const auto ask = [&out](const std::function<QString(const QString&)>& check, const QString& value,
                            RegistryBox box) {
        const QString typed = value.trimmed();
        if (typed.isEmpty() || !check)
            return;
        const QString fault = check(typed).trimmed();
        if (!fault.isEmpty())
            out.append({fault + QStringLiteral("\nSalvare comunque?"), MsgIcon::Warning, MsgAnswer::No, box});
    };
    ask(checkers.vatNumberFault, v.piva, RegistryBox::Piva);
    ask(checkers.fiscalCodeFault, v.cf, RegistryBox::Cf);
    return out;
}

bool surnameStartAccepted(const QString& text)
{
    if (text.isEmpty())
        return true;
    static const QString kLetters = QStringLiteral("ABCDEFGHILMNOPQRSTUVWXYZ");
    const QChar c = text.at(0).toUpper();
    return c.unicode() < 128 && kLetters.contains(c);
}

bool monthDayAccepted(const QString& text)
{
    if (text.isEmpty())
        return true;
    // The number the text begins with; no digit at the start reads as 0.
    int n = 0;
    int i = 0;
    while (i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128) {
        n = n * 10 + text.at(i).digitValue();
        if (n > 31)
            return false;
        ++i;
    }
    return n >= 1 && n <= 31;
}

bool fiscalCodeHasUnknownTown(const QString& cf)
{
    return cf.size() >= 15 && cf.mid(11, 4) == QLatin1String("XXXX");
}

QString treeGroupOf(const QString& cognome)
{
    if (cognome.isEmpty())
        return QStringLiteral("A");
    const QChar first = cognome.at(0);
    if (first.isSpace())
        return QStringLiteral("A");
    const QChar c = first.toUpper();
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return QString(c);
    return kOtherGroup;
}

int treeGroupIndex(const QString& cognome)
{
    const QString g = treeGroupOf(cognome);
    return g == kOtherGroup ? 26 : g.at(0).unicode() - 'A';
}

QString treeLeafText(const TreeRecord& r)
{
    const bool company = isBlank(r.cognome) && isBlank(r.nome) && !isBlank(r.ragioneSociale);
    return company ? r.ragioneSociale.trimmed() + QStringLiteral(", ") + r.codice
                   : r.cognome + QStringLiteral(", ") + r.nome + QStringLiteral(", ") + r.codice;
}

QList<TreeGroup> buildTree(const QList<TreeRecord>& records)
{
    QList<TreeGroup> groups;
    for (char c = 'A'; c <= 'Z'; ++c)
        groups.append({QString(QLatin1Char(c)), {}});
    groups.append({kOtherGroup, {}});
    for (const TreeRecord& r : records)
        groups[treeGroupIndex(r.cognome)].leaves.append({treeLeafText(r), r.codice});
    return groups;
}

QUrl telUrl(const QString& number)
{
    QString n = number.trimmed();
    n.remove(QLatin1Char(' '));
    if (n.isEmpty())
        return {};
    QUrl url;
    url.setScheme(QStringLiteral("tel"));
    url.setPath(n);
    return url;
}

QUrl mailUrl(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return {};
    return shell::mailtoUrl(a, {}, {});
}

QUrl webUrl(const QString& address)
{
    const QString a = address.trimmed();
    if (a.isEmpty())
        return {};
    // A written scheme is kept (never a local file); otherwise the address is a web site.
    QUrl url(a.contains(QLatin1String("://")) ? a : QStringLiteral("http://") + a, QUrl::TolerantMode);
    if (!url.isValid() || url.isLocalFile() || url.host().isEmpty())
        return {};
    return url;
}

} // namespace qv::registry
