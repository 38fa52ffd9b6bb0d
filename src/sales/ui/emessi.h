#pragma once
// The issued-documents window `emessi` ("Documenti"): the issued invoices, tax receipts and
// deferred invoices (DBGrid1) and delivery notes (DBGrid2), one search box for both (TROVA_FATT),
// and the list print of each ("Stampa Fatture", "Stampa DdT") shown in the print preview, from
// which it is printed or saved as PDF. It never writes.

#include "frame/ui/workwindow.h"
#include "sales/issued.h"

#include <memory>

namespace Ui {
class emessi;
}

namespace qv {

class IssuedModel;

class Emessi : public WorkWindow {
    Q_OBJECT
public:
    explicit Emessi(QWidget* parent = nullptr);
    ~Emessi() override;

    IssuedModel* fatture() const { return m_invoices; }
    IssuedModel* ddt() const { return m_notes; }

protected:
    void onActivated() override;

private:
    void cerca(const QString& text);
    void stampa(IssuedTable table);

    std::unique_ptr<Ui::emessi> ui;
    IssuedModel* m_invoices;
    IssuedModel* m_notes;
};

} // namespace qv
