#pragma once
// The notice shown after an upgrade, and the file start_upg.upg that suppresses it.

#include <QString>
#include <QStringList>

namespace qv {

// The 31 lines of the notice, each followed by a line break.
QString upgradeNoticeText();
// True when the notice must be shown: start_upg.upg missing, unreadable, or its first item empty.
bool upgradeNoticeWanted(const QString& dataFolder);
// Writes the line "NO" to start_upg.upg, replacing the file. False when it cannot be written.
bool suppressUpgradeNotice(const QString& dataFolder);
// Called at start once the archive is open. An archive made at this start is a new
// installation, which has nothing to upgrade: the notice is suppressed for this start and the
// next ones. Returns whether the notice will be shown.
bool settleUpgradeNotice(const QString& dataFolder, bool archiveCreated);

} // namespace qv
