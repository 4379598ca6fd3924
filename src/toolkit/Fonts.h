// Fonts by family, cell height in pixels and style, as the window layouts give them.
#pragma once

#include <QFont>
#include <QString>

namespace tkx::toolkit {

enum FontStyle : unsigned {
    Regular = 0,
    Bold = 1u << 0,
    Italic = 1u << 1,
    Underline = 1u << 2,
};

// `height` is the height of the font's character cell (ascent plus descent) in pixels, the measure
// the layouts use; the font's pixel size is derived from the face's own proportions, so that a
// field sized for a number of characters holds them with any metric-compatible face.
QFont FontByHeight(const QString& family, int height, unsigned style = Regular);

inline const QString kArial = QStringLiteral("Arial");
inline const QString kCourierNew = QStringLiteral("Courier New");

}  // namespace tkx::toolkit
