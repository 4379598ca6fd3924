// Font fittings remembered between runs: finding the size and spacing at which captions fit and
// line up measures them dozens of times, which the window would otherwise do at every start.
#pragma once

#include <QString>
#include <optional>

namespace tkx::toolkit {

// The answer remembered for `question` (a text naming the fitting and all its inputs), if it was
// found under the same font setup (FontSetupFingerprint); from
// $XDG_CACHE_HOME/Varnex/tkx40cfg-fonts (~/.cache/Varnex/ by default).
std::optional<QString> RememberedFitting(const QString& question);

// Keeps `answer` for `question`. A cache that cannot be written is left out silently: the fitting
// is only done again at the next start.
void RememberFitting(const QString& question, const QString& answer);

// Reads the file again at the next question (another window may have written it meanwhile).
void ReloadRememberedFittings();

// The file the fittings are remembered in.
QString RememberedFittingsPath();

}  // namespace tkx::toolkit
