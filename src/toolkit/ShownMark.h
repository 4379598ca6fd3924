// For start-up measurements: a program started with TKX40_QUIT_WHEN_SHOWN set tells when its
// window first reached the screen, and ends there.
#pragma once

class QWidget;

namespace tkx::toolkit {

// When TKX40_QUIT_WHEN_SHOWN is set: at the window's first expose (on an X server, once it is
// mapped), prints "shown NANOSECONDS KIB" (the monotonic clock, and the memory the process holds
// in RAM then) on standard output and quits the application. Otherwise does nothing. Call after
// the window's show().
void QuitOnceShownIfAsked(QWidget& window);

}  // namespace tkx::toolkit
