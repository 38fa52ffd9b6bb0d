#include "platform/drawing/pdffile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>

namespace qv {

QString writePdfFile(const QString& fileName, const std::function<PdfWrite(const QString& temp)>& write)
{
    const QFileInfo target(fileName);
    const QString folder = target.absolutePath();
    const auto fail = [&](const QString& cause) {
        return QStringLiteral("Impossibile salvare il file PDF: %1.\n%2").arg(cause, QDir::toNativeSeparators(fileName));
    };
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("la cartella non esiste"));
    if (target.exists() && !target.isFile())
        return fail(QStringLiteral("il nome indica una cartella"));
    if (target.exists() && !target.isWritable())
        return fail(QStringLiteral("il file esistente è in sola lettura"));

    QString temp;
    {
        QTemporaryFile t(folder + QStringLiteral("/.quarvello-pdf-XXXXXX"));
        t.setAutoRemove(false);
        if (!t.open()) {
            if (!QFileInfo(folder).isWritable() || QStorageInfo(folder).isReadOnly())
                return fail(QStringLiteral("la cartella è in sola lettura"));
            return fail(t.errorString());
        }
        temp = t.fileName();
    }
    const PdfWrite outcome = write(temp);
    if (outcome == PdfWrite::Abandoned) {
        QFile::remove(temp);
        return {};
    }
    if (outcome == PdfWrite::Failed || QFileInfo(temp).size() == 0) {
        QFile::remove(temp);
        const QStorageInfo disk(folder);
        if (disk.isValid() && disk.bytesAvailable() < 1024 * 1024)
            return fail(QStringLiteral("il disco è pieno"));
        return fail(QStringLiteral("la scrittura del file non è riuscita"));
    }
    if (std::rename(QFile::encodeName(temp).constData(), QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
        QFile::remove(temp);
        return fail(QStringLiteral("il file non può essere sostituito"));
    }
    QFile::setPermissions(target.absoluteFilePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return {};
}

} // namespace qv
