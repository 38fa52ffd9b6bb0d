#pragma once
// PDF files that are never cut short. The writer draws into a temporary file beside the target;
// the file is then checked whole (every write taken by the disk, synced, closed, exactly as long
// as what was written, a PDF from its header to its end mark) and only then renamed over the
// target. Whatever fails removes the temporary file, leaves the target as it was, and is told
// with its cause first: "Disco pieno: impossibile salvare il file PDF.\n<file>".
//
// A save that must wait for something else (an issue waits for the archive's commit) keeps the
// checked file staged and places it afterwards:
//
//   StagedPdf pdf(fileName);
//   QString error = pdf.open();                // the folder checked, the temporary file made
//   ... a QPdfWriter writes into pdf.device() ...
//   if (error.isEmpty()) error = pdf.finish(); // written whole, or the temporary file is gone
//   ... commit ...                             // a failure here: the StagedPdf goes, nothing left
//   if (error.isEmpty()) error = pdf.place();  // the file takes its name

#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace qv {

// What a PDF writer says of the file it was given.
enum class PdfWrite {
    Written,    // the writer is done (the file is checked afterwards)
    Failed,     // the writing failed
    Abandoned,  // the user stopped it: no file, no message
};

class StagedPdf {
public:
    explicit StagedPdf(const QString& fileName);
    // A file not placed is removed.
    ~StagedPdf();
    StagedPdf(const StagedPdf&) = delete;
    StagedPdf& operator=(const StagedPdf&) = delete;

    QString fileName() const { return m_fileName; }
    // Checks the target (its folder exists, it is not a folder, not read-only) and creates the
    // temporary file. Empty, or the message.
    QString open();
    // Where the writer writes, from open() to finish().
    QIODevice& device();
    // Ends the writing and checks the file. Empty, or the message (the temporary file is gone).
    QString finish();
    // Renames the checked file over the target. Empty, or the message (the temporary file is gone).
    QString place();
    // Removes the temporary file.
    void discard();

private:
    class Sink;
    QString fail(const QString& cause, const QString& detail = {});

    QString m_fileName;
    QString m_temp;
    std::unique_ptr<Sink> m_sink;
    bool m_checked = false;
};

// Writes and places a PDF file in one step: `write` draws into the device. Returns an empty
// string on success or when abandoned, else the message with its cause first.
QString writePdfFile(const QString& fileName, const std::function<PdfWrite(QIODevice& out)>& write);

// The message of a PDF file that could not be saved: "<cause>: impossibile salvare il file
// PDF.\n<file>", then the technical detail when there is one.
QString pdfSaveFailure(const QString& cause, const QString& fileName, const QString& detail = {});

// Where a PDF file is offered: the folder of the last PDF saved (kept in quarvello.ini), else the
// user's documents folder (made when missing), else the home folder; never the data folder nor a
// folder inside it. Returns `name` in that folder.
QString offeredPdfPath(const QString& name);
// Remembers the folder of a PDF file the user chose.
void rememberPdfFolder(const QString& fileName);

// A text made fit to name a file: no folder separators, no control characters, no leading dot.
QString fileSafeName(QString text);

} // namespace qv
