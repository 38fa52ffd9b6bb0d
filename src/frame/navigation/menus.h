#pragma once
// The eight top menus and the entries of the side panel, with the window each entry opens.

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace qv {

constexpr int kMenuCount = 8;
constexpr int kPanelEntries = 9;

struct PanelEntry {
    QString caption;      // empty: the entry shows nothing
    int pauseMs = 0;      // pause after writing it, so that entries appear one after another
    QString target;       // window name, or an action name starting with "#"
    QString tipoDocumento; // value of TIPO_DOCUMENTO set before opening, if any
};

struct TopMenu {
    int index;            // menu(index)
    QString caption;
    std::array<PanelEntry, kPanelEntries> entries;
};

// The menus left to right: FILE, ANAGRAFICHE, MAGAZZINO, LAVORAZIONI, DOCUMENTI,
// CONTABILITA', UTILITA', "?" (their indexes 0,1,2,3,4,7,5,6).
const std::vector<TopMenu>& topMenus();
// The menu with that index (0..7).
const TopMenu& topMenu(int index);

// Actions that are not windows.
inline const QString kActionExit = QStringLiteral("#esci");
inline const QString kActionPrinters = QStringLiteral("#stampanti");
inline const QString kActionHelp = QStringLiteral("#guida");
inline const QString kActionLiveUpdate = QStringLiteral("#liveupdate");
inline const QString kActionWeb = QStringLiteral("#web");

// Places of the side-panel entries: step = whole part of (height / 12); entry i at step × (i + 1).
int panelEntryTop(int panelHeight, int entry);

// The maker's product code and name, handed to the update service.
inline const QString kProductCode = QStringLiteral("KV2093");
inline const QString kProductName = QStringLiteral("Quarvello");
inline const QString kMakerWebSite = QStringLiteral("https://www.tervane.example/");
inline const QString kMakerMail = QStringLiteral("assistenza@tervane.example");

} // namespace qv
