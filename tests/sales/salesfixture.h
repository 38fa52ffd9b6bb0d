#pragma once
// Head records of issued and pending documents written straight into a fresh archive.

#include "platform/database.h"

#include <QMap>
#include <QStringList>
#include <QtTest>

namespace qv::test {

// Inserts one head record into ID_FATTURA or ID_DDT with the given fields.
inline void addHead(Database& db, const QString& table, const QMap<QString, QString>& fields)
{
    QStringList names, marks;
    QVariantList values;
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        names << it.key();
        marks << QStringLiteral("?");
        values << it.value();
    }
    QVERIFY2(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
                     values),
             qPrintable(db.lastError()));
}

} // namespace qv::test
