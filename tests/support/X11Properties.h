#pragma once
// Window properties on the test X server, read through the Qt application's own connection, and the
// pointer moved on it. For tests that run on the xcb platform.

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace nb::test {

struct Xcb {
    xcb_connection_t* c = nullptr;
    xcb_window_t root = 0;

    Xcb() {
        if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>()) c = x11->connection();
        if (c) root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    }
    xcb_atom_t atom(const std::string& name) const {
        auto* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::uint16_t(name.size()), name.c_str()), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // A property of 32-bit words (atoms, cardinals, hints); empty when absent.
    std::vector<std::uint32_t> words(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) const {
        auto* r = xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 64), nullptr);
        std::vector<std::uint32_t> out;
        if (r && r->format == 32) {
            auto* v = static_cast<std::uint32_t*>(xcb_get_property_value(r));
            out.assign(v, v + xcb_get_property_value_length(r) / 4);
        }
        std::free(r);
        return out;
    }
    void warp(int x, int y) const {
        xcb_warp_pointer(c, XCB_NONE, root, 0, 0, 0, 0, std::int16_t(x), std::int16_t(y));
        xcb_flush(c);
    }
};

}  // namespace nb::test
