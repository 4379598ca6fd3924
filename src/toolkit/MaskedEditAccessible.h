// What assistive technology (a screen reader, a voice control) sees of a masked edit field and
// how it edits it: the field's text, caret and selection, and edits that follow the same paste
// rule as the keyboard and the clipboard, so that no value gets in that a person could not type.
#pragma once

namespace tkx::toolkit {

// Makes the accessibility layer answer for every masked edit field with this interface. Called
// by each field; installs once.
void InstallMaskedEditAccessibility();

}  // namespace tkx::toolkit
