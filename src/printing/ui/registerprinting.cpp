/*
 * Maps each window name to a factory that builds a new window on each call. The same two classes
 * serve two names each, told apart only by the constructor argument: the layout family, the print
 * or duplicate use, or the preview type.
 */
#include "frame/ui/windowregistry.h"
#include "printing/ui/anteprima.h"
#include "printing/ui/gestprn.h"
#include "printing/ui/layouteditor.h"
#include "printing/ui/stampadocumenti.h"

namespace qv {

// The print set-up window and the two layout editors it opens; the print and duplicate windows.
void registerPrintingWindows()
{
    registerWindow(QStringLiteral("GESTPRN"), [] { return new Gestprn; });
    registerWindow(QStringLiteral("moduli_fiscali"), [] { return new LayoutEditor(LayoutKind::Fiscal); });
    registerWindow(QStringLiteral("stampe_prev"), [] { return new LayoutEditor(LayoutKind::Quote); });
    // These four names match what StampaDocumenti sets as its object name and the names it passes
    // to openWindow for its preview.
    registerWindow(QStringLiteral("reports"), [] { return new StampaDocumenti(StampaDocumenti::Uso::Stampa); });
    registerWindow(QStringLiteral("duplicazione"), [] { return new StampaDocumenti(StampaDocumenti::Uso::Duplicati); });
    registerWindow(QStringLiteral("video"), [] { return new AnteprimaStampa(AnteprimaStampa::Tipo::Stampa); });
    registerWindow(QStringLiteral("ante_duplicati"), [] { return new AnteprimaStampa(AnteprimaStampa::Tipo::Duplicati); });
}

} // namespace qv
