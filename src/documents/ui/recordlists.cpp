/*
 * Sets up the record lists with a fixed-pitch system font and uniform item sizes. It also fills
 * the shared quote summary labels, looking each one up by object name in the window.
 */
#include "documents/ui/recordlists.h"

#include <QFontDatabase>
#include <QLabel>

namespace qv {

void prepareRecordList(QListWidget* list)
{
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setUniformItemSizes(true);
}

void showQuoteSummary(QWidget* window, const QuoteSummary& q)
{
    // A label missing from the window is skipped, so a window with only part of the panel still
    // works.
    auto set = [window](const char* name, const QString& text) {
        if (auto* l = window->findChild<QLabel*>(QString::fromLatin1(name)))
            l->setText(text);
    };
    auto date = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); };
    set("nominativo", q.customerSurname + QLatin1Char(' ') + q.customerName);
    set("indx", q.customerAddress);
    set("tott", q.totalText);
    set("d_cons", date(q.deliveryDate));
    set("d_doc", date(q.date));
}

} // namespace qv
