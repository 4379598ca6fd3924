// Qt's own texts (file dialogs, the folder chooser, the replace question, page set-up, the edit
// fields' context menu) in Russian, like every other text of the program, whatever the locale.
#pragma once

class QCoreApplication;

namespace tkx::toolkit {

// Installs Qt's Russian translation once; false when it is not installed on this machine (the
// texts then stay English, nothing else changes).
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace tkx::toolkit
