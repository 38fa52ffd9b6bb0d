#pragma once
// The workshop's single sign-in password (table PASSWORD, field PASW).
// The stored value is a salted slow hash; "K905K" means that no password is set. A clear-text
// value left by an older archive is accepted once and stored again as a hash. Letter case matters.

#include <QString>
#include <optional>

namespace qv {

class Database;

inline const QString kNoPassword = QStringLiteral("K905K");
constexpr int kPasswordMaxLength = 6;
inline constexpr const char* kMsgConfermaDiversa = "La conferma non corrisponde alla nuova password.";

// Whether a new password may be stored: the confirmation must repeat it exactly. Returns the
// message that says why not, or an empty text.
QString checkNewPassword(const QString& password, const QString& confirmation);

class PasswordStore {
public:
    explicit PasswordStore(Database& db) : m_db(db) {}

    // The stored PASW; nullopt when it cannot be read (no table, no record). A record whose
    // PASW holds no value reads as an empty optional string value (isNull).
    std::optional<QString> stored() const;
    // True when no password is asked: PASW is "K905K", or it cannot be read.
    bool noPasswordSet() const;
    // Whether typed is the password. A clear-text stored value that matches is replaced by its
    // hash; "K905K" (no password) matches only itself and is never replaced.
    bool verify(const QString& typed);
    // Stores a new password (hashed). False when the store failed.
    bool setPassword(const QString& password);
    // Stores "K905K": from the next start no password is asked.
    bool removePassword();

    static QString hash(const QString& password);
    static bool isHash(const QString& stored);

private:
    bool write(const QString& value);
    Database& m_db;
};

} // namespace qv
