#include "frame/startup/password.h"

#include "platform/database.h"

#include <sodium.h>

namespace qv {

namespace {
bool sodiumReady()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}
} // namespace

std::optional<QString> PasswordStore::stored() const
{
    const SqlRows r = m_db.query(QStringLiteral("SELECT PASW FROM PASSWORD ORDER BY rowid LIMIT 1"));
    if (!r.ok || r.rows.empty())
        return std::nullopt;
    const QVariant v = r.rows.front().at(0);
    return v.isNull() ? QString() : v.toString().isNull() ? QStringLiteral("") : v.toString();
}

bool PasswordStore::noPasswordSet() const
{
    const auto s = stored();
    return !s || *s == kNoPassword;
}

bool PasswordStore::isHash(const QString& s)
{
    return s.startsWith(QLatin1String("$argon2"));
}

QString PasswordStore::hash(const QString& password)
{
    if (!sodiumReady())
        return {};
    char out[crypto_pwhash_STRBYTES];
    const QByteArray p = password.toUtf8();
    if (crypto_pwhash_str(out, p.constData(), quint64(p.size()), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordStore::verify(const QString& typed)
{
    const auto s = stored();
    if (!s || s->isNull())
        return false; // a PASW without any value accepts nothing
    if (isHash(*s)) {
        if (!sodiumReady())
            return false;
        const QByteArray h = s->toLatin1();
        const QByteArray p = typed.toUtf8();
        return crypto_pwhash_str_verify(h.constData(), p.constData(), quint64(p.size())) == 0;
    }
    if (*s != typed)
        return false;
    // "K905K" is no password but the mark of none: it proves nothing worth keeping and is
    // never turned into a hash, or the next start would ask for a password nobody chose.
    if (*s == kNoPassword)
        return true;
    // A clear-text password from an older archive: keep it only as a hash from now on.
    setPassword(typed);
    return true;
}

bool PasswordStore::setPassword(const QString& password)
{
    const QString h = hash(password);
    return !h.isEmpty() && write(h);
}

bool PasswordStore::removePassword()
{
    return write(kNoPassword);
}

QString checkNewPassword(const QString& password, const QString& confirmation)
{
    return password == confirmation ? QString() : QString::fromUtf8(kMsgConfermaDiversa);
}

bool PasswordStore::write(const QString& value)
{
    Transaction tx(m_db);
    if (!tx.ok())
        return false;
    const bool has = m_db.scalar(QStringLiteral("SELECT count(*) FROM PASSWORD")).toInt() > 0;
    const bool ok = has ? m_db.exec(QStringLiteral("UPDATE PASSWORD SET PASW=? WHERE rowid=(SELECT min(rowid) FROM PASSWORD)"), {value})
                        : m_db.exec(QStringLiteral("INSERT INTO PASSWORD (PASW) VALUES (?)"), {value});
    return ok && tx.commit();
}

} // namespace qv
