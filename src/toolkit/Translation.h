// Qt's own texts (file dialogs, the folder chooser, the replace question, page set-up, the edit
// fields' context menu) in Russian, like every other text of the program, whatever the locale;
// and dates and numbers in Russian formats, from Qt's own locale data, also where the system has
// no Russian locale.
#pragma once

class QCoreApplication;

namespace tkx::toolkit {

// Makes Russian the default locale of the program: every QLocale() it and Qt's widgets make
// formats dates and numbers as Russian ones.
void UseRussianFormats();

// Russian formats (UseRussianFormats), and Qt's Russian translation installed once; false when
// that is not installed on this machine (the texts then stay English, nothing else changes).
bool InstallQtTranslation(QCoreApplication& app);

}  // namespace tkx::toolkit
