#include "frame/keyfilter.h"

#include <algorithm>
#include <array>

namespace qv {

namespace {

enum class Change { None, Upper, Lower, Currency, Apostrophe, TimeDot };

struct KindRule {
    QStringView kind;
    Change change;
    QStringView allowed;
};

// Letters (with the accented vowels of an Italian keyboard) and digits: the base of most sets.
#define QV_LETTERS u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyzàèéìòù0123456789"
#define QV_CITTA QV_LETTERS u" '/"

const std::array<KindRule, 18> kRules{{
    {u"CodFisc", Change::Upper, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
    {u"Currency", Change::Currency, u"0123456789,"},
    {u"Date", Change::None, u"0123456789/"},
    {u"Dir", Change::None, QV_LETTERS u"@_-+%/=^#\\ .:,;!?'"},
    {u"Http", Change::None, QV_LETTERS u"@_-+%/=^#.:,;!?'"},
    {u"Integer", Change::None, u"0123456789"},
    {u"LCase", Change::Lower, u"abcdefghijklmnopqrstuvwxyzàèéìòù"},
    {u"Locked", Change::None, u""},
    {u"Phone", Change::None, u"0123456789+ "},
    {u"Ana", Change::Apostrophe, QV_LETTERS u" '°"},
    {u"Citta", Change::None, QV_CITTA},
    {u"Lavorazioni", Change::None, u"\" * )(&\"%" QV_CITTA},
    {u"Azienda", Change::None, QV_LETTERS u"&. '°/\\-+_*=<>()"},
    {u"PivaCfisc", Change::None, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -"},
    {u"Serial", Change::Upper, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-"},
    {u"Standard", Change::None,
     QV_LETTERS u"@_-+%/=^# .:,;!?'!£$%&/()=?'^[]@#§.,;:+-*/_<>"},
    {u"Time", Change::TimeDot, u":.0123456789"},
    {u"UCase", Change::Upper, u"ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
}};

#undef QV_CITTA
#undef QV_LETTERS

const KindRule* ruleOf(const QString& kind)
{
    if (kind.isEmpty())
        return nullptr;
    for (const KindRule& r : kRules) {
        if (r.kind == kind)
            return &r;
    }
    return nullptr;
}

bool isLocked(const KindRule* r)
{
    return r && r->kind == u"Locked";
}

// The selection clamped to the text.
void clampSelection(const TextBoxState& box, int& start, int& length)
{
    const int size = int(box.text.size());
    start = std::clamp(box.selectionStart, 0, size);
    length = std::clamp(box.selectionLength, 0, size - start);
}

// The text that stays in the box when what is typed replaces the selection.
QString textOutsideSelection(const TextBoxState& box)
{
    int start = 0;
    int length = 0;
    clampSelection(box, start, length);
    QString t = box.text;
    t.remove(start, length);
    return t;
}

bool allowedIn(const KindRule& r, QChar c)
{
    return r.allowed.contains(c);
}

} // namespace

bool isFilteringKind(const QString& kind)
{
    return ruleOf(kind) != nullptr;
}

QString allowedCharacters(const QString& kind)
{
    const KindRule* r = ruleOf(kind);
    return r ? r->allowed.toString() : QString();
}

char16_t fnValKey(const QString& kind, const TextBoxState& box, char16_t key, const QString& clipboard)
{
    const KindRule* r = ruleOf(kind);
    if (!r)
        return key;
    if (isLocked(r))
        return 0;

    switch (r->change) {
    case Change::Upper:
        key = QChar(key).toUpper().unicode();
        break;
    case Change::Lower:
        key = QChar(key).toLower().unicode();
        break;
    case Change::Currency: {
        if (key == u'.')
            key = u',';
        if (key == u',') {
            // One decimal comma, and never as the first thing typed.
            const QString rest = textOutsideSelection(box);
            if (rest.isEmpty() || rest.contains(u','))
                return 0;
        }
        break;
    }
    case Change::Apostrophe:
        if (key == u'\'')
            key = u'°';
        break;
    case Change::TimeDot:
        if (key == u':')
            key = u'.';
        break;
    case Change::None:
        break;
    }

    switch (key) {
    case keycode::Copy:
    case keycode::Backspace:
    case keycode::Enter:
    case keycode::Cut:
        return key;
    case keycode::Paste:
        return filterPaste(kind, box, clipboard) ? key : 0;
    default:
        return key != 0 && allowedIn(*r, QChar(key)) ? key : 0;
    }
}

std::optional<QString> filterPaste(const QString& kind, const TextBoxState& box, const QString& pasted)
{
    const KindRule* r = ruleOf(kind);
    if (!r)
        return pasted;
    if (isLocked(r))
        return std::nullopt;
    for (QChar c : pasted) {
        if (!allowedIn(*r, c))
            return std::nullopt;
    }
    QString result = pasted;
    if (r->change == Change::Apostrophe) {
        // A name never holds an apostrophe, however it got there.
        result.replace(u'\'', u'°');
    } else if (r->change == Change::Currency) {
        // An amount holds at most one decimal comma.
        if (textOutsideSelection(box).count(u',') + result.count(u',') > 1)
            return std::nullopt;
    }
    return result;
}

std::optional<TextBoxState> applyKey(const QString& kind, const TextBoxState& box, char16_t key,
                                     const QString& clipboard)
{
    const char16_t k = fnValKey(kind, box, key, clipboard);
    if (k == 0)
        return std::nullopt;

    int start = 0;
    int length = 0;
    clampSelection(box, start, length);
    TextBoxState out = box;
    auto replaceSelection = [&](const QString& with) {
        out.text = box.text;
        out.text.replace(start, length, with);
        out.selectionStart = start + int(with.size());
        out.selectionLength = 0;
    };

    switch (k) {
    case keycode::Copy:
    case keycode::Enter:
        return out;
    case keycode::Cut:
        replaceSelection(QString());
        return out;
    case keycode::Backspace:
        if (length == 0 && start > 0) {
            --start;
            length = 1;
        }
        replaceSelection(QString());
        return out;
    case keycode::Paste:
        replaceSelection(filterPaste(kind, box, clipboard).value_or(QString()));
        return out;
    default:
        // Other control codes (select all, undo ...) do not type anything.
        if (k >= 32 && k != 127)
            replaceSelection(QString(QChar(k)));
        return out;
    }
}

QString typeText(const QString& kind, const TextBoxState& box, const QString& keys)
{
    TextBoxState current = box;
    for (QChar c : keys) {
        if (auto next = applyKey(kind, current, c.unicode()))
            current = *next;
    }
    return current.text;
}

} // namespace qv
