#include "frame/navigation/menus.h"

namespace qv {

namespace {

PanelEntry E(const char* caption, int pause, const char* target, const char* tipo = "")
{
    return {QString::fromUtf8(caption), pause, QString::fromUtf8(target), QString::fromUtf8(tipo)};
}

PanelEntry none()
{
    return {};
}

} // namespace

const std::vector<TopMenu>& topMenus()
{
    static const std::vector<TopMenu> menus = {
        {0, QStringLiteral("FILE"),
         {E("Parametri di Procedura", 60, "parametri"), E("Azienda", 150, "Azienda"),
          E("Importazione dati", 300, "importana"), E("Prospetti di stampa", 0, "GESTPRN"),
          E("Esci", 0, "#esci"), none(), none(), none(), none()}},
        {1, QStringLiteral("ANAGRAFICHE"),
         {E("Clienti", 60, "Clienti"), E("Fornitori", 150, "fornitori"), E("Collaboratori", 300, "COLLABORATORI"),
          E("Articoli", 0, "articoli"), none(), none(), none(), none(), none()}},
        {2, QStringLiteral("MAGAZZINO"),
         {E("Inventario", 60, "inventario"), E("Mov. di inventario", 150, "movintario"),
          E("Mov. di magazzino", 300, "movimenti"), E("Movimenti per articolo", 0, "storico"),
          E("Articoli fine scorta", 0, "AVVISA"), E("Elenco art. magazzino", 0, "ListA"), none(), none(), none()}},
        {3, QStringLiteral("LAVORAZIONI"),
         {E("Inserimento", 60, "inserimento"), E("Programmazione", 150, "programmazione"),
          E("Lav/chiusura", 300, "lavorazioni"), E("Documenti interni", 0, "RIC_interno"),
          E("Stampe allegate", 0, "STAMPE_ALLEGATE"), none(), none(), none(), none()}},
        {4, QStringLiteral("DOCUMENTI"),
         {E("Preventivi", 60, "PREVENTIVI", "P"), E("Fatture", 150, "fatture", "F"), E("DdT", 300, "ddt", "D"),
          E("Ordine a Fornitore", 0, "ordini"), E("Fatture Fornitori", 0, "acquisti"),
          E("Fattura differita", 0, "differite"), E("Ricezione Apparecchi", 0, "RICEZIONE"),
          E("Documenti emessi", 0, "emessi"), none()}},
        {7, QStringLiteral("CONTABILITA'"),
         {E("Tabella Conti", 60, "tabelle_conti"), E("Causali Contabili", 150, "causali"),
          E("Prima Nota", 300, "p_nota"), E("Prospetto Entrate/Usc.", 0, "bilancio"), E("Scadenze", 0, "scadenze"),
          E("", 0, "ordini"), none(), none(), none()}},
        {5, QStringLiteral("UTILITA'"),
         {E("Mailing", 60, "mailing"), E("E-mailing", 150, "Emailing"), E("Etichette", 200, "ETICHETTE"),
          E("Archivi", 150, "resetta"), E("Statistiche", 100, "VENDITE"), none(), E("Stampanti", 0, "#stampanti"),
          E("Password", 0, "CAMBIOPASW"), E("", 0, "RIC_interno")}},
        {6, QStringLiteral("?"),
         {E("Guida", 60, "#guida"), E("Tervane Live Update", 150, "#liveupdate"), E("About", 300, "about"),
          E("Tervane sul Web", 0, "#web"), none(), none(), none(), E("Contatto con Tervane", 0, "servizio"), none()}},
    };
    return menus;
}

const TopMenu& topMenu(int index)
{
    for (const TopMenu& m : topMenus())
        if (m.index == index)
            return m;
    return topMenus().front();
}

int panelEntryTop(int panelHeight, int entry)
{
    return (panelHeight / 12) * (entry + 1);
}

} // namespace qv
