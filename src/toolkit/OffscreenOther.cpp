#include <QByteArray>
#include <QtGlobal>

#include "toolkit/Offscreen.h"

namespace tkx::toolkit {

// Here the offscreen platform finds its fonts as the desktop's does (through fontconfig).
void UseOffscreenPlatform() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace tkx::toolkit
