#include <QDir>
#include <QFont>
#include <QSettings>

#include "toolkit/Offscreen.h"

namespace tkx::toolkit {
namespace {

// The names Windows gives stand-ins for fonts it lacks, as GDI applies them. Entries for one
// character set only ("Arial CYR,204") are GDI's own business.
void UseSystemFontSubstitutes() {
    QSettings substitutes(
        QStringLiteral(
            "HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes"),
        QSettings::NativeFormat);
    for (const QString& family : substitutes.childKeys()) {
        const QString standIn = substitutes.value(family).toString();
        if (family.contains(QLatin1Char(',')) || standIn.contains(QLatin1Char(','))) continue;
        if (!standIn.isEmpty()) QFont::insertSubstitution(family, standIn);
    }
}

}  // namespace

// On Windows the offscreen platform does not ask the system for fonts as the windows platform
// does: it reads the font files of one folder (QT_QPA_FONTDIR, else a "fonts" folder beside Qt's
// libraries, which no deployment has) and knows no substitutes. Without a folder it has no font at
// all and draws every character as a box. It is given the system's fonts folder and substitutes.
void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_FONTDIR") &&
        !qEnvironmentVariableIsEmpty("SystemRoot")) {
        const QString fonts = QDir::fromNativeSeparators(qEnvironmentVariable("SystemRoot")) +
                              QStringLiteral("/Fonts");
        qputenv("QT_QPA_FONTDIR", QDir::toNativeSeparators(fonts).toLocal8Bit());
    }
    UseSystemFontSubstitutes();
}

}  // namespace tkx::toolkit
