#pragma once
// The procedure parameters window (parametri): always editing the single PREFERENZE_EURO
// record; "Applica" checks the required fields, stores the record with the chosen theme
// colours and closes the window.

#include "frame/parameters/procedureparameters.h"
#include "frame/ui/workwindow.h"
#include "platform/recordset.h"

#include <QHash>

#include <memory>

namespace Ui {
class Parametri;
}

class QLabel;

namespace qv {

class Parametri : public WorkWindow {
    Q_OBJECT
public:
    explicit Parametri(QWidget* parent = nullptr);
    ~Parametri() override;

    const PendingColors& pendingColors() const { return m_pending; }

protected:
    void onActivated() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum class Group { Testo, Campo, Label };

    void applica();
    void coloriPredefiniti();
    void personalizzato(Group g);
    void choose(Group g, const QColor& c);
    void showOnSamples();
    void showOnTextBoxes(const QColor& text, const QColor& field);
    ProcedureParameters fromBoxes() const;
    void toBoxes(const ProcedureParameters& p);

    std::unique_ptr<Ui::Parametri> ui;
    RecordSet m_motore;
    PendingColors m_pending;
    QColor m_shownText, m_shownField, m_shownLabel;   // what the samples show
    QHash<QObject*, std::pair<Group, QColor>> m_swatches;
    bool m_opened = false;
};

} // namespace qv
