#pragma once
// Shared helpers of the tests: a fresh data folder with a new archive, scripted messages.

#include "platform/database.h"
#include "platform/messages.h"

#include <QTemporaryDir>
#include <memory>

namespace qv::test {

// A fresh temporary data folder holding a new archive, installed as the program's database
// and data folder, with scripted messages. Everything is undone at destruction.
class Fixture {
public:
    Fixture();
    ~Fixture();
    Database& db() { return *m_db; }
    ScriptedMessages& messages() { return m_messages; }
    QString dir() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Database> m_db;
    ScriptedMessages m_messages;
};

} // namespace qv::test
