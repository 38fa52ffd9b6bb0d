#pragma once
// The label windows "label_clienti" ("Etichette Clienti", the customers) and "label_articoli"
// ("Etichette Articoli", the articles with the barcode of their code): the project in use with
// its first sheet drawn as it prints, and
// - "Disegna..." (ButtonDesign): the designer; "Salva" there stores the project in the data
//   folder, under the name of the shipped one;
// - "Anteprima" (ButtonPreview): the labels in the print preview (the first 100 sheets of a
//   longer run, which the user is told);
// - "Stampa" (ButtonPrint): every label on the program's printer, drawn straight onto it sheet
//   by sheet ("Nessuna stampante installata!" with none);
// - "Salva PDF" (ButtonPdf): every label in a PDF file.
// Long runs show their progress with "Interrompi"; a stopped PDF leaves no file. An empty table
// prints nothing and says so. A user's project that cannot be read is said once, when the window
// opens, and the shipped project is used.

#include "communication/labels.h"
#include "communication/ui/labeldesigner.h"
#include "frame/ui/workwindow.h"
#include "platform/drawing/recordingsurface.h"

#include <QPointer>
#include <memory>
#include <optional>

namespace Ui {
class LabelWindow;
}

namespace qv {

class LabelWindow : public WorkWindow {
    Q_OBJECT
public:
    explicit LabelWindow(LabelKind kind, QWidget* parent = nullptr);
    ~LabelWindow() override;

    const LabelProject& progetto() const { return m_project; }
    // The user's project file (in the data folder) and the shipped one.
    QString fileUtente() const;
    QString fileSpedito() const;

    void disegna();
    void anteprima();
    void stampa();
    void salvaPdf();
    // Sheets a preview shows at most.
    static constexpr int kFogliAnteprima = 100;
    // The designer while it is open.
    LabelDesigner* designer() const { return m_designer; }

protected:
    void onActivated() override;

private:
    void caricaProgetto();
    void aggiornaFoglio();
    // Every label on a recording; limit > 0 stops after that many labels (*cut tells).
    std::optional<QList<RecordedPage>> pagine(qint64 limit, bool* cut);

    std::unique_ptr<Ui::LabelWindow> ui;
    LabelKind m_kind;
    LabelProject m_project;
    QString m_warning;
    QPointer<LabelDesigner> m_designer;
};

} // namespace qv
