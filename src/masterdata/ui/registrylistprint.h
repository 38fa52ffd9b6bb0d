#pragma once
// "Stampa" of a registry window: the list of its records in the print preview (printed or
// saved as PDF from there); "Nessun record in archivio!" when the table is empty. The
// customers' documents prints go to the same preview.

#include "platform/drawing/recordingsurface.h"

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace qv {

class Database;

// Reads and draws the list of `table` under `heading` and shows it.
void stampaElencoAnagrafica(QWidget* parent, Database* db, const QString& table, const QString& heading);

// Shows recorded pages in the print preview, or hands them to the installed handler. Its PDF is
// offered as `pdfName` (by default the window's title and the date).
void mostraAnteprimaStampa(QWidget* parent, const QList<RecordedPage>& pages, const QString& pdfName = {});
// Where prints go instead of the preview window (tests); an empty handler restores it.
void setPrintPreviewHandler(std::function<void(const QList<RecordedPage>&)> handler);

} // namespace qv
