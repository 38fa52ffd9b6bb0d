#pragma once
// The archive maintenance window "resetta" (caption "Manutenzione Archivi", title "Manutenzione
// archivi"): check boxes of the groups of tables to empty, "vai" empties the ticked groups after
// a confirmation and an offered safety copy and reports each table; "ripara" repairs and
// compacts the archive; "COPIE" asks for a copy when the program closes; "ripristina" puts a
// checked copy in place. The work is done by maintenance/archivetools.h and backup.h.

#include "frame/ui/workwindow.h"

#include <QStringList>
#include <functional>
#include <memory>

class QCheckBox;

namespace Ui {
class Resetta;
}

namespace qv {

class Resetta : public WorkWindow {
    Q_OBJECT
public:
    explicit Resetta(QWidget* parent = nullptr);
    ~Resetta() override;

    // The boxes that are ticked, by name ("Check1", ...).
    QStringList ticked() const;

    // The file dialog that picks a copy to restore (tests replace it); empty when cancelled.
    using CopyChooser = std::function<QString(const QString& folder)>;
    static void setCopyChooser(CopyChooser chooser);

private:
    void updateVai();
    void tickAll();
    void emptyTicked();
    void repair();
    void askCopyAtExit();
    void restore();
    void chooseFolder();
    void saveSettings();
    // Closes every other working window; false when one refused (unsaved work).
    bool closeOtherWindows();
    QList<QCheckBox*> boxes() const;

    std::unique_ptr<Ui::Resetta> ui;
};

} // namespace qv
