#include "frame/ui/avvisoupgrade.h"

#include "frame/startup/notice.h"
#include "platform/datafolder.h"
#include "platform/messages.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace qv {

AvvisoUpgrade::AvvisoUpgrade(QWidget* parent)
    : WorkWindow(parent)
{
    setObjectName(QStringLiteral("avviso_upgrade"));
    setWindowTitle(QStringLiteral("AVVISO"));
    setAppliesTheme(false);
    auto* layout = new QVBoxLayout(this);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPointSizeF(9.75);
    m_text->setFont(f);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setPlainText(upgradeNoticeText());
    layout->addWidget(m_text);
    m_blocrun = new QCheckBox(QStringLiteral("Non visualizzare in futuro"), this);
    m_blocrun->setObjectName(QStringLiteral("blocrun"));
    layout->addWidget(m_blocrun);
}

void AvvisoUpgrade::closeEvent(QCloseEvent* e)
{
    WorkWindow::closeEvent(e);
    if (e->isAccepted() && m_blocrun->isChecked() && !suppressUpgradeNotice(DataFolder::path()))
        msg().error(QStringLiteral("Impossibile scrivere il file start_upg.upg nella cartella dei dati."));
}

} // namespace qv
