#include "masterdata/ui/scanneracquisition.h"

#include "platform/messages.h"
#include "platform/scanner.h"

#include <QApplication>
#include <QDir>

namespace qv {

std::optional<QString> acquisisciImmagine(const QString& folder)
{
    const QString title = QStringLiteral("Acquisizione da scanner");
    const QString proposed = QDir(folder.isEmpty() ? QDir::homePath() : folder).filePath(QStringLiteral("NomeFile.jpg"));
    const std::optional<QString> typed = msg().input(QStringLiteral("Digitare il percorso"), title, proposed);
    if (!typed || typed->trimmed().isEmpty())
        return std::nullopt;
    const QString path = typed->trimmed();
    Scanner& sc = scanner();
    QString error;
    const QList<ScannerSource> sources = sc.sources(&error);
    if (sources.isEmpty()) {
        msg().error(error.isEmpty() ? QStringLiteral("Nessuno scanner disponibile.") : error);
        return std::nullopt;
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
            QStringLiteral("Scegliere la sorgente dell'immagine:\n") + labels.join(QLatin1Char('\n')), title, offered);
        if (!chosen)
            return std::nullopt;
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
        return std::nullopt;
    }
    return path;
}

} // namespace qv
