#include "documents/ui/ddt.h"

#include "ui_fatture.h"

#include "documents/ui/rowgrid.h"

namespace qv {

namespace {

SalesWindowSetup deliveryNoteSetup()
{
    SalesWindowSetup s;
    s.objectName = QStringLiteral("ddt");
    s.title = QStringLiteral("DdT");
    s.heading = QStringLiteral("Composizione DdT");
    s.kind = DocumentKind::Ddt;
    s.kindChosen = true;
    s.family = SalesFamily::DeliveryNotes;
    s.operationsOnClick = true;
    s.documentListCaption = QStringLiteral("Elenco Documenti ddt");
    s.codeQuestion = QStringLiteral("Codice DdT");
    s.customerOrigin = customers::RequestOrigin::Ddt;
    return s;
}

} // namespace

Ddt::Ddt(QWidget* parent)
    : SalesWindow(deliveryNoteSetup(), parent)
{
    Ui::Fatture* f = form();
    for (int c = int(RowColumn::Unitario); c < kRowColumns; ++c)
        f->FISCALE->setColumnHidden(c, true);
    for (QWidget* x : std::initializer_list<QWidget*>{f->tv, f->l1, f->l2, f->l3, f->l4, f->l5, f->manopera,
                                                     f->lblTarif, f->tarif_ora, f->TIPO_DOC, f->Option1,
                                                     f->Option2, f->duplo})
        x->setVisible(false);
    f->ncli->setText(QStringLiteral("N. Cliente"));
    f->la_valuta->setText(QStringLiteral("Euro"));
    mostraFinestraVuota();
}

void Ddt::completaDocumento(SalesDocument& d) const
{
    d.transport = trasportoMostrato();
}

QString Ddt::testoQuantita(const DocumentRow& row) const
{
    return deliveryQuantityText(row.quantity);
}

} // namespace qv
