#include "printing/ui/gestprn.h"

#include "ui_gestprn.h"

#include "frame/ui/mainwindow.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace qv {

Gestprn::Gestprn(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Gestprn>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("GESTPRN"));
    sfondoFinestra(this);
    connect(ui->np, &QPushButton::clicked, this, [this] { apri(QStringLiteral("moduli_fiscali")); });
    connect(ui->ap, &QPushButton::clicked, this, [this] { apri(QStringLiteral("stampe_prev")); });
}

Gestprn::~Gestprn() = default;

void Gestprn::apri(const QString& editor)
{
    MainWindow* mw = MainWindow::instance();
    if (!mw)
        return;
    // Closing every window closes this one too: the work runs after the click has returned.
    QTimer::singleShot(0, mw, [mw, editor] {
        mw->chiudiFinestre();
        mw->openWindow(editor);
    });
}

} // namespace qv
