#include "masterdata/ui/contactbuttons.h"

#include "frame/programstate.h"
#include "masterdata/registry/registryrules.h"
#include "platform/messages.h"
#include "platform/shell.h"

#include <QAbstractButton>
#include <QLineEdit>

namespace qv {

namespace {
void openContact(const QUrl& url)
{
    if (!url.isValid())
        return;
    if (!shell::openUrl(url))
        msg().warning(QStringLiteral("Nessun programma disponibile per aprire ") + url.toString());
}
} // namespace

ContactButtons::ContactButtons(Boxes boxes, Buttons buttons, QObject* parent)
    : QObject(parent)
    , m_boxes(boxes)
{
    connect(buttons.chiamatel, &QAbstractButton::clicked, this, &ContactButtons::componiTelefono);
    connect(buttons.chiamacell, &QAbstractButton::clicked, this, &ContactButtons::componiCellulare);
    connect(buttons.senmail, &QAbstractButton::clicked, this, &ContactButtons::inviaMail);
    connect(buttons.web, &QAbstractButton::clicked, this, &ContactButtons::apriWeb);
}

void ContactButtons::componiTelefono()
{
    openContact(registry::telUrl(m_boxes.tel->text()));
}

void ContactButtons::componiCellulare()
{
    openContact(registry::telUrl(m_boxes.cellulare->text()));
}

void ContactButtons::inviaMail()
{
    openContact(registry::mailUrl(m_boxes.email->text()));
}

void ContactButtons::apriWeb()
{
    openContact(registry::webUrl(m_boxes.url->text()));
}

} // namespace qv
