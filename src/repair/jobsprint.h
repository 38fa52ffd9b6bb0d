#pragma once
// The print of the commitments ("Stampa" under "Mostra tutto" in the jobs window): in bold
// "LAVORAZIONI, SITUAZIONE DEL  " and the date, an empty line, then for every commitment each
// column's name at 5 mm (in 20 characters and four blanks) with its value at 50 mm, and a line
// of 80 underscores. A value longer than the room to the right margin wraps onto the next
// lines at 50 mm, a note's own line breaks are kept, and a page that is full goes on on a new
// one: nothing is cut off.

#include "platform/drawing/printfont.h"
#include "platform/database.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace qv {

class DrawingSurface;

struct StampaImpegni {
    QDate data;
    QStringList colonne;           // the column names, in query order
    QList<QStringList> righe;      // one value per column
    PrintFont font{QStringLiteral("Courier New"), 10};
};

// The snapshot of the rows of the "Mostra tutto" grid.
StampaImpegni stampaImpegniDa(const SqlRows& rows, const QDate& oggi);

// The lines a text takes in `width` millimetres of the surface's current font: its own line
// breaks, then words carried to the next line, a word wider than the room broken where it
// fills it. An empty text gives no line.
QStringList righeACapo(const DrawingSurface& s, const QString& text, double width);

// Draws the print and ends the document.
void disegnaStampaImpegni(DrawingSurface& s, const StampaImpegni& st);

} // namespace qv
