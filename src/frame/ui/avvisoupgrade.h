#pragma once
// The notice shown after an upgrade ("AVVISO"), until it is closed once with
// "Non visualizzare in futuro" ticked.

#include "frame/ui/workwindow.h"

class QPlainTextEdit;
class QCheckBox;

namespace qv {

class AvvisoUpgrade : public WorkWindow {
    Q_OBJECT
public:
    explicit AvvisoUpgrade(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QPlainTextEdit* m_text;
    QCheckBox* m_blocrun;
};

} // namespace qv
