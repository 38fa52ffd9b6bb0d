#pragma once
// The stock-movement window "movimenti" ("Movimenti di magazzino"): the stock records
// (MAGAZZINO_EURO), a new stock record ("Nuovo") or a load or unloading of the current one
// ("Carico/Scarico") with its reason, and the history line each movement writes.
//
// The figures of the panel, the checks of "Salva", the history line and the record written
// are the rules of warehouse/stock.h; the window reads its boxes into a MovementForm, calls
// them and shows what they return.

#include "frame/ui/editingwindow.h"
#include "warehouse/stock.h"

#include <memory>
#include <optional>

namespace Ui {
class Movimenti;
}

namespace qv {

class Movimenti : public EditingWindow {
    Q_OBJECT
public:
    explicit Movimenti(QWidget* parent = nullptr);
    ~Movimenti() override;

    // The stock records whose code, descriptions, price, supplier code, location, reason, date,
    // minimum or initial quantity begin with the text.
    void cerca(const QString& text);
    const StockPanel& pannello() const { return m_pannello; }

    // The reasons of the list "Causale movimento".
    static const QStringList& causali();

protected:
    void onActivated() override;
    void onNuovo() override;
    void onModifica() override;   // "Carico/Scarico"
    void onSalva() override;
    void onAnnulla() override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    bool scriviAltreTabelle(Database& db, QString* error) override;
    void annullaPerChiusura() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MovementForm leggiModulo() const;
    StockStart memorizzato();
    void iniziaPannello(const StockStart& stored, Direction d);
    void finePannello();
    void causaleScelta(const QString& text);
    void codiceDigitato();   // a new record takes what the article of its code already says
    void mostraSegni();
    void dataScelta();
    void quantitaDigitata(bool carico);
    void mostraFigure(const StockFigures& f);
    void passo(const StockStep& step);
    void vaiA(MovementFocus f);
    void allineaCausali();   // the reason list shows the reason of the record
    void fuocoSicuro();      // after "Salva" / "Annulla": "Modifica" or "Nuovo"

    std::unique_ptr<Ui::Movimenti> ui;
    StockPanel m_pannello;
    std::optional<MovementForm> m_modulo;   // the movement being stored
    bool m_aggiornando = false;
    QString m_codiceRiempito;   // the code whose article last filled the boxes
};

} // namespace qv
