#pragma once
// The articles window "articoli": the article master data (ARTICOLI_EURO) with its five price
// rows, the photo and the barcode picture, and the stock panel "M A G A Z Z I N O" that puts an
// article into stock (MAGAZZINO_EURO) and writes its history (STORICO_MAG_EURO).
//
// The window holds no rules: the price chain, the stock panel, the checks of "Salva", the
// reasons of a modification, the propagation and the one-transaction store are in warehouse/
// (pricerows.h, stock.h, article.h, articlestore.h). The window reads its boxes into those
// structures, calls the rule and shows the result.

#include "frame/ui/editingwindow.h"
#include "warehouse/article.h"
#include "warehouse/articlestore.h"

#include <QByteArray>
#include <memory>
#include <optional>

namespace Ui {
class Articoli;
}

class QLineEdit;

namespace qv {

class Articoli : public EditingWindow {
    Q_OBJECT
public:
    explicit Articoli(QWidget* parent = nullptr);
    ~Articoli() override;

    // Loads a picture file into the photo (what "Foto" does once a file is chosen).
    void caricaFoto(const QString& path);
    const QByteArray& fotoBytes() const { return m_foto; }
    // The search box: the articles whose code, descriptions, supplier code, model, cost,
    // rounded total or price begin with the text.
    void cerca(const QString& text);
    const ArticleSession& sessione() const { return m_sessione; }

protected:
    void onActivated() override;
    void onNuovo() override;
    void onModifica() override;
    void onSalva() override;
    void onAnnulla() override;
    void onElimina() override;
    void recordMostrato() override;
    bool scriviCampi(RecordSet& ds) override;
    bool scriviAltreTabelle(Database& db, QString* error) override;
    void annullaPerChiusura() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- articoli.cpp: the flows
    void aggiungiMagazzino();           // "+/Mag"
    void fineOperazione();              // what "Salva" and "Annulla" leave behind
    void leggiParametri();
    void riempiFornitori();
    void puntaMagazzino();              // the stock source on the current article
    StockStart magazzinoMemorizzato() const;
    void aggiornaPulsanteMag();
    void abilitaMagazzino(bool on);     // ABILITA_MAGAZZINO / DISABILITA_MAGAZZINO
    void pulisciMagazzino();            // PULISCI_MAGAZZINO
    void mostraMagazzino();             // the stored stock record in the panel
    void bloccaCalcolati();             // the computed boxes stay locked while editing
    void setExtraAbilitati(bool on);    // "Foto", its "Elimina", the supplier list, "Aliq. 1".."Aliq. 4"
    void vaiA(ArticleFocus f);
    void fuocoSicuro();                 // after "Salva" / "Annulla": "Modifica" or "Nuovo"
    void mostraAttesaSalva();           // why "Salva" waits for the load

    // ---- articolicampi.cpp: the boxes
    void collegaCampi();
    PriceSheet leggiListini() const;
    void scriviListini(const PriceSheet& sheet);
    ArticleRecord leggiArticolo() const;
    StockBoxes leggiMagazzino() const;
    void mostraFigure(const StockFigures& f, bool abilitaSalva = true);
    void eseguiPasso(const PriceStep& step);
    void cambiatoCosto();
    void cambiatoRicarico(int row);
    void cambiatoSconto(int row);
    void cambiatoArrotondamento(int row);
    void sceltaAliquota(int n);
    void caricoDigitato();
    void passoMagazzino(const StockStep& step, bool abilitaSalva = true);
    void uscitoCodice();
    void disegnaBarcode();
    void mostraAliquota();
    void fornitoreScelto(int index);
    void scegliFoto();
    void eliminaFoto();
    void mostraFoto();
    void flagCaricoCambiato(bool on);
    bool inModifica() const { return m_sessione.mode == ArticleMode::X; }

    std::unique_ptr<Ui::Articoli> ui;
    ArticleSession m_sessione;
    RecordSet m_magazzino;    // the stock record of the current article
    bool m_parametriPresenti = false;   // a parameters record is stored
    QString m_aliquote[4];
    QByteArray m_foto;
    std::optional<ArticleSavePlan> m_piano;   // the save in progress
    bool m_aggiornando = false;               // the window itself is writing the boxes
};

} // namespace qv
