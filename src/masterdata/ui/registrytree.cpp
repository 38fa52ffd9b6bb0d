#include "masterdata/ui/registrytree.h"

#include "masterdata/registry/registrystore.h"

#include <QTreeWidget>

namespace qv {

namespace {
// The role of a record node that keeps the record's code; a group node keeps whether its
// records were read.
constexpr int kCodeRole = Qt::UserRole + 1;
constexpr int kLoadedRole = Qt::UserRole + 2;
} // namespace

RegistryTree::RegistryTree(QTreeWidget* tree, QString table, QObject* parent)
    : QObject(parent)
    , m_tree(tree)
    , m_table(std::move(table))
{
    connect(m_tree, &QTreeWidget::itemExpanded, this, &RegistryTree::loadGroup);
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        if (item && item->parent())
            emit recordChosen(codeOf(item));
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        if (!item)
            return;
        if (!item->parent())
            item->setExpanded(!item->isExpanded());
        else
            emit recordChosen(codeOf(item));
    });
}

void RegistryTree::reload(Database* db)
{
    m_db = db;
    m_tree->clear();
    if (!db)
        return;
    const auto filled = registry::groupsWithRecords(*db, m_table);
    QList<QTreeWidgetItem*> top;
    top.reserve(registry::kTreeGroups);
    for (int g = 0; g < registry::kTreeGroups; ++g) {
        const QString letter = g < 26 ? QString(QChar(char16_t(u'A' + g))) : registry::kOtherGroup;
        auto* node = new QTreeWidgetItem(QStringList{letter});
        node->setChildIndicatorPolicy(filled[size_t(g)] ? QTreeWidgetItem::ShowIndicator
                                                        : QTreeWidgetItem::DontShowIndicatorWhenChildless);
        top.append(node);
    }
    m_tree->addTopLevelItems(top);
}

void RegistryTree::loadGroup(QTreeWidgetItem* group)
{
    if (!group || group->parent() || !m_db || group->data(0, kLoadedRole).toBool())
        return;
    group->setData(0, kLoadedRole, true);
    const QList<registry::TreeRecord> records = registry::readTreeGroup(*m_db, m_table, m_tree->indexOfTopLevelItem(group));
    QList<QTreeWidgetItem*> leaves;
    leaves.reserve(records.size());
    for (const registry::TreeRecord& r : records) {
        auto* leaf = new QTreeWidgetItem(QStringList{registry::treeLeafText(r)});
        leaf->setData(0, kCodeRole, r.codice);
        leaves.append(leaf);
    }
    group->addChildren(leaves);
    group->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
}

QTreeWidgetItem* RegistryTree::nodeOfCode(const QString& codice)
{
    if (!m_db)
        return nullptr;
    const std::optional<int> g = registry::groupOfCode(*m_db, m_table, codice);
    if (!g)
        return nullptr;
    QTreeWidgetItem* group = m_tree->topLevelItem(*g);
    loadGroup(group);
    for (int j = 0; group && j < group->childCount(); ++j)
        if (codeOf(group->child(j)) == codice)
            return group->child(j);
    return nullptr;
}

QString RegistryTree::codeOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, kCodeRole).toString() : QString();
}

} // namespace qv
