#include "platform/ui/pdfdialog.h"

#include "platform/drawing/pdffile.h"
#include "platform/ui/filedialogs.h"

#include <QDate>
#include <QFileInfo>
#include <QWidget>

namespace qv {

namespace {

PdfChooser& pdfChooser()
{
    static PdfChooser chooser;
    return chooser;
}

} // namespace

QString askPdfFile(QWidget* parent, const QString& name)
{
    const QString suggested = offeredPdfPath(name);
    const QFileInfo offered(suggested);
    QString file = pdfChooser() ? pdfChooser()(parent, suggested)
                                : saveFile(parent, {QStringLiteral("PDF"), QStringLiteral("Salva PDF"),
                                                    QStringLiteral("Documenti PDF (*.pdf)"), offered.absolutePath(),
                                                    offered.fileName()});
    if (file.isEmpty())
        return {};
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".pdf");
    rememberPdfFolder(file);
    return file;
}

QString printPdfName(const QWidget* window)
{
    // The nearest window with a title: a work window inside the main window has its own.
    QString what;
    for (const QWidget* w = window; w && what.isEmpty(); w = w->parentWidget())
        what = fileSafeName(w->windowTitle());
    if (what.isEmpty())
        what = QStringLiteral("Stampa");
    return what + QStringLiteral(" del ") + QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))
           + QStringLiteral(".pdf");
}

void setPdfChooser(PdfChooser chooser)
{
    pdfChooser() = std::move(chooser);
}

} // namespace qv
