// What the measurement of text depends on besides the text and the font asked for: the toolkit's
// text libraries, the platform and its screen, the font configuration and the installed fonts,
// and the desktop's font rendering settings.
#pragma once

#include <QByteArray>

namespace tkx::toolkit {

// A digest of the font setup of this process: it changes whenever any of these changes (a library
// upgraded, a font installed, removed or replaced, a configuration file edited, another screen
// scale or hinting), so a measurement remembered under it can be used again only where measuring
// anew would give the same. Needs the application object; worked out once.
QByteArray FontSetupFingerprint();

}  // namespace tkx::toolkit
