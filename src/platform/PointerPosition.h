#pragma once
// Where the pointer is on the desktop, in Qt's space (logical pixels, origin at the top left of the
// virtual desktop). Asked, never watched: a caller that needs it repeatedly polls at its own rate.

#include <QPoint>

namespace nb {

class PointerPosition {
public:
    virtual ~PointerPosition() = default;
    virtual QPoint position() const = 0;

    // The pointer as the display server reports it (on X11 a pointer query to the server).
    static PointerPosition& system();
};

// A pointer that stays where it is put, for tests.
class FixedPointerPosition : public PointerPosition {
public:
    explicit FixedPointerPosition(QPoint at = {}) : at_(at) {}
    QPoint position() const override { return at_; }
    void moveTo(QPoint at) { at_ = at; }

private:
    QPoint at_;
};

}  // namespace nb
