/*
 * Builds the labels work window. The generated form is set up, then each of its two buttons asks
 * the main window, when there is one, to open the window with the given object name.
 */
#include "communication/ui/etichette.h"

#include "ui_etichette.h"

#include "frame/ui/mainwindow.h"

namespace qv {

Etichette::Etichette(QWidget* parent)
    : WorkWindow(parent)
    , ui(std::make_unique<Ui::Etichette>())
{
    ui->setupUi(this);
    setObjectName(QStringLiteral("ETICHETTE"));
    setWindowTitle(QStringLiteral("Etichette"));
    sfondoFinestra(this);
    // With no main window a click does nothing. Each connection gets its own copy of this lambda.
    const auto apri = [](const QString& name) {
        if (MainWindow* mw = MainWindow::instance())
            mw->openWindow(name);
    };
    connect(ui->l_clienti, &QAbstractButton::clicked, this, [apri] { apri(QStringLiteral("label_clienti")); });
    connect(ui->l_articoli, &QAbstractButton::clicked, this, [apri] { apri(QStringLiteral("label_articoli")); });
}

Etichette::~Etichette() = default;

} // namespace qv
