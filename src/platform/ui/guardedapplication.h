#pragma once
// The program's QApplication. An amount out of range that no window caught (qv::AmountOverflow,
// platform/decimal.h) reaches the user as the error "Importo troppo alto" and the program goes
// on, instead of ending. Services still catch it at their boundary (computeAmounts): this is
// the last net, for an event whose handler computed amounts directly.

#include <QApplication>

namespace qv {

class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qv
