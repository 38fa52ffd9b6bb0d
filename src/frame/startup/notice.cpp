#include "frame/startup/notice.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace qv {

namespace {
QString noticeFile(const QString& folder)
{
    return QDir(folder).filePath(QStringLiteral("start_upg.upg"));
}
} // namespace

QString upgradeNoticeText()
{
    static const QStringList lines = {
        QStringLiteral("Terminata l'installazione dell'upgrade, per implementare i nuovi moduli di stampa è necessario compiere i "),
        QStringLiteral("seguenti passi:"),
        QString(),
        QStringLiteral("- entrare nel programma"),
        QString(),
        QStringLiteral("- andare nel menù File->Prospetti di stampa"),
        QString(),
        QStringLiteral("- selezionare \"Documenti Fiscali\""),
        QString(),
        QStringLiteral("- premere, in sequenza, i pulsanti \"Aggiorna\", \"Applica valori predefiniti\", \"Salva\""),
        QString(),
        QStringLiteral("- selezionare nuovamente \"Gest. Stampe\""),
        QString(),
        QStringLiteral("- selezionare \"Preventivi\""),
        QString(),
        QStringLiteral("- premere, in sequenza, i pulsanti \"Aggiorna\", \"Applica valori predefiniti\", \"Salva\""),
        QString(),
        QStringLiteral("- premere il pulsante \">\""),
        QString(),
        QStringLiteral("premere, in sequenza, i pulsanti \"Aggiorna\", \"Applica valori predefiniti\", \"Salva\""),
        QString(),
        QString(),
        QStringLiteral("NOTA SUI COLORI:"),
        QString(),
        QStringLiteral("Quarvello prevede ora la modifica dei colori nei campi delle varie finestre."),
        QString(),
        QStringLiteral("Al primo avvio essi saranno neri, per ovviare all'inconveniente procedere in questo modo:"),
        QString(),
        QStringLiteral("File/Parametri di procedura"),
        QString(),
        QStringLiteral("cliccare il bottone colori predefiniti, Applica. "),
    };
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool upgradeNoticeWanted(const QString& folder)
{
    QFile f(noticeFile(folder));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return true;
    // The first item of the file: the first line up to a comma, without quotes and blanks.
    QString first = QString::fromUtf8(f.readLine()).section(QLatin1Char(','), 0, 0).trimmed();
    if (first.startsWith(QLatin1Char('"')))
        first = first.mid(1).section(QLatin1Char('"'), 0, 0);
    return first.trimmed().isEmpty();
}

bool suppressUpgradeNotice(const QString& folder)
{
    QSaveFile f(noticeFile(folder));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write("NO\n");
    return f.commit();
}

bool settleUpgradeNotice(const QString& folder, bool archiveCreated)
{
    if (archiveCreated)
        suppressUpgradeNotice(folder);   // a folder that cannot take it shows the notice next time
    return !archiveCreated && upgradeNoticeWanted(folder);
}

} // namespace qv
