// The main of the window tests: one application for all of them, with the program's focus
// highlight and Qt's Russian texts, as tkx40cfg has them, and program settings, a journal and
// remembered font fittings of their own.
#include <gtest/gtest.h>

#include <QApplication>

#include "support/TempDir.h"
#ifdef _WIN32
#include "support/PrivateRegistry.h"
#endif
#include "toolkit/AppIcon.h"
#include "toolkit/FocusHighlight.h"
#include "toolkit/Offscreen.h"
#include "toolkit/Translation.h"

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Window tests never need a display, also when the test list is read at build time.
    tkx::toolkit::UseOffscreenPlatform();
    // The program settings of the tests live in a folder of their own, never the user's.
    const tkx::test::TempDir settingsHome;
    qputenv("XDG_CONFIG_HOME", settingsHome.path().c_str());
    const tkx::test::TempDir cacheHome;  // fonts fitted are remembered there
    qputenv("XDG_CACHE_HOME", cacheHome.path().c_str());
    const tkx::test::TempDir stateHome;
    qputenv("XDG_STATE_HOME", stateHome.path().c_str());
#ifdef _WIN32
    // Windows names the journal's folder otherwise, and keeps the settings in the registry.
    qputenv("LOCALAPPDATA", stateHome.path().c_str());
    const tkx::test::PrivateRegistry registry;
    if (!registry.ok()) return 2;
#endif
    QApplication app(argc, argv);
    tkx::toolkit::InstallFocusHighlight(app);
    tkx::toolkit::InstallQtTranslation(app);
    tkx::toolkit::InstallApplicationIcon();
    return RUN_ALL_TESTS();
}
