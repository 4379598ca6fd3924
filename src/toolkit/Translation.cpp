/*
 * Sets the Russian default locale, then loads Qt's Russian catalogue from Qt's own translations
 * folder into a translator that the application owns.
 */
#include "toolkit/Translation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace tkx::toolkit {

void UseRussianFormats() { QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia)); }

bool InstallQtTranslation(QCoreApplication& app) {
    UseRussianFormats();
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        // Deleted at once on failure; on success the application, its parent, owns it.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace tkx::toolkit
