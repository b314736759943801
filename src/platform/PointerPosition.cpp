#include "platform/PointerPosition.h"

#include <QCursor>

namespace nb {

namespace {

// Qt's xcb platform answers QCursor::pos() with a QueryPointer request and maps the reply to
// logical pixels, so screen scaling is taken into account.
class SystemPointer : public PointerPosition {
public:
    QPoint position() const override { return QCursor::pos(); }
};

}  // namespace

PointerPosition& PointerPosition::system() {
    static SystemPointer pointer;
    return pointer;
}

}  // namespace nb
