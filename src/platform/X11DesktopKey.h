#pragma once
// The key of a file manager's desktop picture: what it drew over its own backdrop, recovered as a
// layer (colour and coverage) that blends over another picture as it blended over the backdrop.
// Pure image work, safe on any thread.

#include <QImage>
#include <QRect>

#include <vector>

namespace nb::x11 {

// The colours of the translucent layers a file manager draws (its theme's selection colour),
// told by its rubber band's outline, the latest last: over a plain backdrop they tell a selection
// box's coverage, which its colour there does not.
using LayerColours = std::vector<QRgb>;

// What a file manager drew, with every pixel that matches its backdrop made clear and the rest
// kept as the difference it makes to the backdrop (so soft edges and shadows blend over another
// picture as they blended over the backdrop). Premultiplied RGBA8888, the size of `drawn`; a
// backdrop of another size keys nothing out. With `layerColours`, those known are used and the
// outlines' found are added.
QImage keyAgainstBackdrop(const QImage& drawn, const QImage& backdrop, LayerColours* layerColours = nullptr);

// The bounds of the pixels of a keyed picture that are not fully clear.
QRect notClear(const QImage& keyed);

}  // namespace nb::x11
