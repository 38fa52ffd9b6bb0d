#pragma once
// The label designer ("Disegno etichette"): the sheet, the label, the text lines with their
// {FIELD} placeholders, the font, the barcode and the picture of a project, with the first sheet
// drawn beside them as it will print, filled with the first records of the table. Every change
// redraws it; a project that cannot print (labels that do not fit the sheet) says why and cannot
// be saved. "Salva" accepts the dialog; the window stores the project.

#include "communication/labels.h"

#include <QDialog>
#include <memory>

namespace Ui {
class LabelDesigner;
}

namespace qv {

class LabelDesigner : public QDialog {
    Q_OBJECT
public:
    LabelDesigner(LabelKind kind, const LabelProject& project, const QStringList& columns,
                  const QStringList& pictureColumns, const QList<LabelValues>& samples, QWidget* parent = nullptr);
    ~LabelDesigner() override;

    // The project as the controls show it.
    LabelProject progetto() const;
    void mostraProgetto(const LabelProject& project);
    // Why the project shown cannot print (empty when it can).
    QString problema() const;

private:
    void aggiorna();
    void inserisciCampo(const QString& field);

    std::unique_ptr<Ui::LabelDesigner> ui;
    LabelKind m_kind;
    QList<LabelValues> m_samples;
    bool m_filling = false;
};

} // namespace qv
