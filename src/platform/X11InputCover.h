#pragma once
// Lets a window that is cut to what it draws (x11::shapeWindow) take the pointer over the whole of
// its rectangle. Without a compositing manager a window cannot be see-through, and X clips a
// window's input to what is seen of it; so an input-only window of the same size (it draws
// nothing: the screen below stays in sight) is kept just below the window, and what arrives on it
// is handed to the window as the window's own: presses, motion and releases, and the messages of a
// drag dropped there (it names the window as its drop proxy). To Qt the window then takes every
// press over its rectangle.
//
// It also tells its owner when a compositing manager starts or stops, so a window that is
// see-through only with one can cut itself to what it draws, and back.
//
// Nothing happens when the session is not X11.

#include <cstdint>
#include <functional>

class QWindow;

namespace nb::x11 {

class InputCover {
public:
    // Covers the window's rectangle from when the window is first mapped. `compositorChanged` runs
    // with whether one runs now, each time a compositing manager comes or goes.
    InputCover(QWindow* window, std::function<void(bool running)> compositorChanged = {});
    ~InputCover();
    InputCover(const InputCover&) = delete;
    InputCover& operator=(const InputCover&) = delete;

    // The input-only window; 0 when there is none.
    std::uint32_t coverWindow() const { return cover_; }

private:
    class Relay;
    void restack();

    QWindow* window_;
    std::uint32_t target_ = 0;
    std::uint32_t cover_ = 0;
    std::uint32_t topFrame_ = 0;  // the window's own top-level ancestor, the one to stay below
    bool mapped_ = false;
    std::function<void(bool)> compositorChanged_;
};

}  // namespace nb::x11
