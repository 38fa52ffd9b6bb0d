#include "platform/rememberedfolders.h"

#include "platform/datafolder.h"
#include "platform/inifile.h"

namespace qv {

namespace {

const QString kSection = QStringLiteral("Cartelle");

} // namespace

QString rememberedFolder(const QString& purpose)
{
    if (purpose.isEmpty() || DataFolder::path().isEmpty())
        return {};
    return IniFile(IniFile::programIniPath()).value(kSection, purpose);
}

void rememberFolder(const QString& purpose, const QString& folder)
{
    if (purpose.isEmpty() || DataFolder::path().isEmpty() || folder.isEmpty() || rememberedFolder(purpose) == folder)
        return;
    IniFile ini(IniFile::programIniPath());
    ini.setValue(kSection, purpose, folder);
    ini.save();   // a folder not remembered costs the user a few clicks next time, nothing more
}

} // namespace qv
