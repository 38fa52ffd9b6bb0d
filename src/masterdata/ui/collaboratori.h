#pragma once
// The collaborators window (`COLLABORATORI`, "Collaboratori", "Anagrafica Collaboratori"): the
// registry window on COLLABORATORI, the technicians to whom the planning window assigns work.
// It has nothing of its own beyond the registry window.

#include "masterdata/ui/registrywindow.h"

namespace qv {

RegistryConfig collaboratoriConfig();

class Collaboratori : public RegistryWindow {
    Q_OBJECT
public:
    explicit Collaboratori(QWidget* parent = nullptr);
};

} // namespace qv
