/*
 * Registers the circular-letter window and the three label windows by name, each with a lambda
 * that builds a new window each time it is called.
 */
#include "frame/ui/windowregistry.h"

#include "communication/ui/etichette.h"
#include "communication/ui/labelwindow.h"
#include "communication/ui/mailing.h"

namespace qv {

// The circular letters and the labels.
void registerLetterAndLabelWindows()
{
    registerWindow(QStringLiteral("mailing"), [] { return new Mailing; });
    registerWindow(QStringLiteral("ETICHETTE"), [] { return new Etichette; });
    // Both label names use LabelWindow, told apart only by the LabelKind passed in.
    registerWindow(QStringLiteral("label_clienti"), [] { return new LabelWindow(LabelKind::Clienti); });
    registerWindow(QStringLiteral("label_articoli"), [] { return new LabelWindow(LabelKind::Articoli); });
}

} // namespace qv
