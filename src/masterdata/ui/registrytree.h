#pragma once
// The A-Z tree of a registry window (`Outline1`): the groups "A".."Z" and "Altri", each
// record under one of them. A group's records are read when the user opens it, so that a
// window over tens of thousands of records appears at once and holds only what was opened.

#include <QObject>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

namespace qv {

class Database;

class RegistryTree : public QObject {
    Q_OBJECT
public:
    RegistryTree(QTreeWidget* tree, QString table, QObject* parent = nullptr);

    // Empties the tree and shows the groups again, closed (the records are read on opening).
    void reload(Database* db);
    // Reads the records of a group node, once until the next reload.
    void loadGroup(QTreeWidgetItem* group);
    // The node of a record, its group read when needed (null when the code is not stored).
    QTreeWidgetItem* nodeOfCode(const QString& codice);
    // The code a record node keeps (empty for a group node).
    static QString codeOf(const QTreeWidgetItem* item);

    QTreeWidget* widget() const { return m_tree; }

signals:
    // A record node was clicked or activated.
    void recordChosen(const QString& codice);

private:
    QTreeWidget* m_tree;
    QString m_table;
    Database* m_db = nullptr;
};

} // namespace qv
