#include "platform/inifile.h"

#include "platform/datafolder.h"

#include <QFile>
#include <QSaveFile>

namespace qv {

namespace {

// "[name]" → name; anything else → a null string.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'[') || !t.endsWith(u']'))
        return QString();
    return t.mid(1, t.size() - 2).trimmed();
}

bool isComment(const QString& line)
{
    return line.trimmed().startsWith(u';');
}

// Splits "key = value" at the first "="; false for a line without one.
bool splitKeyValue(const QString& line, QString& key, QString& value)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0 || isComment(line))
        return false;
    key = line.left(eq).trimmed();
    value = line.mid(eq + 1).trimmed();
    if (value.size() >= 2 && value.startsWith(u'"') && value.endsWith(u'"'))
        value = value.mid(1, value.size() - 2);
    return true;
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile f(path);
    if (!f.exists())
        return;
    if (!f.open(QIODevice::ReadOnly)) {
        m_unreadable = true;
        return;
    }
    QString text = QString::fromUtf8(f.readAll());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    m_lines = text.split(u'\n');
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

int IniFile::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionName(m_lines.at(i));
        if (!name.isNull() && sameName(name, wanted))
            return i;
    }
    return -1;
}

int IniFile::sectionEnd(int headerLine) const
{
    int i = headerLine + 1;
    while (i < m_lines.size() && sectionName(m_lines.at(i)).isNull())
        ++i;
    return i;
}

int IniFile::findKey(int headerLine, const QString& key, QString* value) const
{
    const QString wanted = key.trimmed();
    const int end = sectionEnd(headerLine);
    for (int i = headerLine + 1; i < end; ++i) {
        QString k;
        QString v;
        if (splitKeyValue(m_lines.at(i), k, v) && sameName(k, wanted)) {
            if (value)
                *value = v;
            return i;
        }
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    QString v;
    if (s < 0 || findKey(s, key, &v) < 0)
        return QString();
    return v;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const int s = findSection(section);
    return s >= 0 && findKey(s, key, nullptr) >= 0;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    QString v = value;
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    const QString line = key.trimmed() + u'=' + v;

    const int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines.append(QString());
        m_lines.append(u'[' + section.trimmed() + u']');
        m_lines.append(line);
        return;
    }
    const int k = findKey(s, key, nullptr);
    if (k >= 0) {
        m_lines[k] = line;
        return;
    }
    // After the last line of the section that is not blank.
    int at = sectionEnd(s);
    while (at - 1 > s && m_lines.at(at - 1).trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
}

bool IniFile::save()
{
    // Never write over a file whose lines were not read.
    if (m_unreadable)
        return false;
    QSaveFile f(m_path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QByteArray out;
    for (const QString& l : std::as_const(m_lines)) {
        out += l.toUtf8();
        out += '\n';
    }
    if (f.write(out) != out.size())
        return false;
    return f.commit();
}

QString IniFile::programIniPath()
{
    return DataFolder::file(QStringLiteral("quarvello.ini"));
}

QString LEGGI_INI(const QString& section, const QString& key)
{
    // The reader hands back at most 79 characters.
    return IniFile(IniFile::programIniPath()).value(section, key).left(79);
}

bool SCRIVI_INI(const QString& section, const QString& key, const QString& value)
{
    IniFile ini(IniFile::programIniPath());
    ini.setValue(section, key, value);
    return ini.save();
}

} // namespace qv
