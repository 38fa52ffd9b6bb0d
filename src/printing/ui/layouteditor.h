#pragma once
// The layout editor: one window for both layout families, its coordinate boxes built from the
// family's table of elements (printing/layouts.h). Opened as "moduli_fiscali" (MODULO_FATT,
// title "Modulo doc. Fiscali") and "stampe_prev" (MODULO_PREV, title "Modulo preventivi").
// The standard record buttons edit the table's rows in table order; "Applica valori
// predefiniti" (PRED) writes the default coordinates into the boxes of the record being entered
// or modified, stored by "Salva". Each coordinate box is named after its field ("ESERC_TOP") and
// takes up to three digits.

#include "frame/ui/editingwindow.h"
#include "printing/layouts.h"

#include <QHash>
#include <memory>

class QLineEdit;

namespace Ui {
class LayoutEditor;
}

namespace qv {

class LayoutEditor : public EditingWindow {
    Q_OBJECT
public:
    explicit LayoutEditor(LayoutKind family, QWidget* parent = nullptr);
    ~LayoutEditor() override;

    LayoutKind family() const { return m_family; }
    // The box of a coordinate field, null for a field the family does not have.
    QLineEdit* coordinateBox(const QString& field) const;
    // "Applica valori predefiniti": the defaults into the boxes; the name stays.
    void applicaPredefiniti();

protected:
    void onNuovo() override;
    void onModifica() override;
    void onSalva() override;
    void onAnnulla() override;
    void onElimina() override;
    std::optional<SaveRefusal> controllaCampi() override;
    bool scriviCampi(RecordSet& ds) override;
    void annullaPerChiusura() override;
    void onActivated() override;

private:
    void buildCoordinateBoxes();
    // "Applica valori predefiniti" is usable exactly while a record is entered or modified.
    void aggiornaPredefiniti();

    LayoutKind m_family;
    std::unique_ptr<Ui::LayoutEditor> ui;
    QHash<QString, QLineEdit*> m_boxes;
};

} // namespace qv
