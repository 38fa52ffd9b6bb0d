#pragma once

class QCoreApplication;

namespace qv {

// Starts the program: data folder, one running copy per data folder, the archive and its
// upgrade, the start-up picture, the main window and the sign-in.
int runApplication(int argc, char** argv);

// Loads Qt's Italian translations into app; false when they are not installed.
bool installQtItalian(QCoreApplication& app);

// Font names of the program mapped to the fonts installed with it.
void installFontSubstitutions();

} // namespace qv
