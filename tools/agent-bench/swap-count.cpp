// Preloaded by tools/agent-bench/run: counts the frames a program presents into an 8-byte file named
// by AGENT_BENCH_FRAMES, which the bench reads from outside. AGENT_BENCH_COUNT says what a frame is:
// "swaps" (the agent: GLX and EGL buffer swaps, and the XCB image puts with which Qt shows a raster
// window's picture, the wallpaper's among them) or "images" (Xlib image puts: mpv's x11 output).
// Only one kind is counted, since a software GL driver presents its swaps with Xlib image puts.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool counts(const char* kind) {
    const char* chosen = std::getenv("AGENT_BENCH_COUNT");
    return chosen && std::strcmp(chosen, kind) == 0;
}

std::atomic<std::uint64_t>* counter() {
    static std::atomic<std::uint64_t>* shared = [] () -> std::atomic<std::uint64_t>* {
        const char* path = std::getenv("AGENT_BENCH_FRAMES");
        if (!path) return nullptr;
        const int fd = open(path, O_RDWR | O_CREAT, 0600);
        if (fd < 0) return nullptr;
        void* map = ftruncate(fd, sizeof(std::uint64_t)) == 0
                        ? mmap(nullptr, sizeof(std::uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0)
                        : MAP_FAILED;
        close(fd);
        return map == MAP_FAILED ? nullptr : static_cast<std::atomic<std::uint64_t>*>(map);
    }();
    return shared;
}

void countSwap() {
    static const bool wanted = counts("swaps");
    if (auto* c = wanted ? counter() : nullptr) c->fetch_add(1, std::memory_order_relaxed);
}

void countImage() {
    static const bool wanted = counts("images");
    if (auto* c = wanted ? counter() : nullptr) c->fetch_add(1, std::memory_order_relaxed);
}

template <class F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// XCB's request cookie.
struct Cookie {
    unsigned sequence;
};

}  // namespace

extern "C" {

void glXSwapBuffers(void* display, unsigned long drawable) {
    using Swap = void (*)(void*, unsigned long);
    static Swap real = next<Swap>("glXSwapBuffers");
    countSwap();
    if (real) real(display, drawable);
}

unsigned eglSwapBuffers(void* display, void* surface) {
    using Swap = unsigned (*)(void*, void*);
    static Swap real = next<Swap>("eglSwapBuffers");
    countSwap();
    return real ? real(display, surface) : 0;
}

int XPutImage(void* display, unsigned long drawable, void* gc, void* image, int srcX, int srcY, int dstX, int dstY,
              unsigned width, unsigned height) {
    using Put = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned);
    static Put real = next<Put>("XPutImage");
    countImage();
    return real ? real(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height) : 0;
}

int XShmPutImage(void* display, unsigned long drawable, void* gc, void* image, int srcX, int srcY, int dstX,
                 int dstY, unsigned width, unsigned height, int sendEvent) {
    using Put = int (*)(void*, unsigned long, void*, void*, int, int, int, int, unsigned, unsigned, int);
    static Put real = next<Put>("XShmPutImage");
    countImage();
    return real ? real(display, drawable, gc, image, srcX, srcY, dstX, dstY, width, height, sendEvent) : 0;
}

Cookie xcb_shm_put_image(void* connection, std::uint32_t drawable, std::uint32_t gc, std::uint16_t totalWidth,
                         std::uint16_t totalHeight, std::uint16_t srcX, std::uint16_t srcY, std::uint16_t srcWidth,
                         std::uint16_t srcHeight, std::int16_t dstX, std::int16_t dstY, std::uint8_t depth,
                         std::uint8_t format, std::uint8_t sendEvent, std::uint32_t segment, std::uint32_t offset) {
    using Put = Cookie (*)(void*, std::uint32_t, std::uint32_t, std::uint16_t, std::uint16_t, std::uint16_t,
                           std::uint16_t, std::uint16_t, std::uint16_t, std::int16_t, std::int16_t, std::uint8_t,
                           std::uint8_t, std::uint8_t, std::uint32_t, std::uint32_t);
    static Put real = next<Put>("xcb_shm_put_image");
    countSwap();
    return real ? real(connection, drawable, gc, totalWidth, totalHeight, srcX, srcY, srcWidth, srcHeight, dstX, dstY,
                       depth, format, sendEvent, segment, offset)
                : Cookie{0};
}

}
