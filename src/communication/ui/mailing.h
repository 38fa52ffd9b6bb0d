#pragma once
// The circular letters window "mailing" (caption "Mailing"): the letters of WRITE with their
// margins and font, edited with the standard record buttons, and printed once for each customer
// ticked in "Destinatari" (or once as written when nobody is ticked).
//
// - "Carattere..." (CRTT) chooses the font; it is written into the hidden boxes f_name, f_size,
//   f_bold, f_italic and shown at once on the text. Choosing a font starts an edit when none is
//   in progress, so that the choice is saved with the letter.
// - "Salva" refuses an empty letter ("Il documento è vuoto").
// - "Stampa" (prn), "Anteprima" and "Salva PDF" print what the window shows: every letter in one
//   print job, in one preview, in one PDF file. The layout is communication/letters.h.

#include "communication/letters.h"
#include "frame/ui/editingwindow.h"
#include "platform/drawing/recordingsurface.h"

#include <functional>
#include <memory>
#include <optional>

namespace Ui {
class Mailing;
}

namespace qv {

class Mailing : public EditingWindow {
    Q_OBJECT
public:
    explicit Mailing(QWidget* parent = nullptr);
    ~Mailing() override;

    void scegliCarattere();
    void stampa();
    void anteprima();
    void salvaPdf();

    // The customers ticked as recipients, in list order.
    QList<LetterRecipient> destinatariScelti() const;

    // The font dialog, replaced by tests: the chosen font, or nullopt when cancelled.
    using FontChooser = std::function<std::optional<PrintFont>(QWidget* parent, const PrintFont& current)>;
    static void setFontChooser(FontChooser chooser);

protected:
    void onActivated() override;
    void recordMostrato() override;
    std::optional<SaveRefusal> controllaCampi() override;

private:
    LetterLayout layoutMostrato() const;
    std::optional<QList<RecordedPage>> pagine(QSizeF pageSize);
    void caricaDestinatari();
    void filtra(const QString& text);
    void contaScelti();

    std::unique_ptr<Ui::Mailing> ui;
    QList<LetterRecipient> m_clienti;
};

} // namespace qv
