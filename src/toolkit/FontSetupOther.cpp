#include "toolkit/FontSetup.h"

namespace tkx::toolkit {

// Where the font setup cannot be told apart (no fontconfig), there is none: nothing is
// remembered, and every fitting is measured anew.
QByteArray FontSetupFingerprint() { return {}; }

}  // namespace tkx::toolkit
