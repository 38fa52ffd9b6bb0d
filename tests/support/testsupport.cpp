#include "support/testsupport.h"

#include "frame/programstate.h"
#include "frame/schema/archive.h"
#include "platform/datafolder.h"

#include <QtTest>

namespace qv::test {

Fixture::Fixture()
{
    DataFolder::set(m_dir.path());
    ArchiveOpen a = openArchive(DataFolder::databaseFile());
    if (!a.db)
        qFatal("archive: %s", qPrintable(a.error));
    m_db = std::move(a.db);
    resetState();
    state().DB_PRINCIPALE = m_db.get();
    Messages::setInstance(&m_messages);
}

Fixture::~Fixture()
{
    Messages::setInstance(nullptr);
    state().DB_PRINCIPALE = nullptr;
    resetState();
}

} // namespace qv::test
