#pragma once
// OpenGL 3.3 core contexts, all in one share group per process, so every shader program is built once.
//
// Headless (the default): EGL on Mesa's surfaceless platform, else an EGL device, else a pbuffer on the
// default display. On-screen: call useQtContexts() once after the QGuiApplication exists (with
// Qt::AA_ShareOpenGLContexts set before it was made); the share group then hangs off Qt's global share
// context (its root is that context itself when it is 3.3 core), so the programs built here draw in every
// QOpenGLWidget/QOpenGLWindow of the process.
//
// gpu is the only module that sets up GL state (contexts, targets, shaders, blending); others draw.

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

class QSurfaceFormat;

namespace nb::gpu {

// The format of every context of the process: OpenGL 3.3 core with an alpha channel.
QSurfaceFormat surfaceFormat();
// The same for an on-screen window that is always opaque (the wallpaper): without an alpha
// channel, so it gets an opaque visual and a compositor never blends it with what lies below.
QSurfaceFormat opaqueWindowFormat();

class Context {
public:
    virtual ~Context() = default;
    // Makes this context current on the calling thread (with no default framebuffer: draw into targets).
    virtual bool makeCurrent() = 0;
    virtual void doneCurrent() = 0;
    // A further context in the same share group, to be made current on another thread. Null when the
    // platform cannot make one (the caller then works on one context).
    virtual std::unique_ptr<Context> createShared(QString* error) const = 0;
};

// The process-wide share group.
class ShareGroup {
public:
    // Selects Qt-made contexts for the share group; only effective before the first instance() call.
    static void useQtContexts();

    // The share group, created on first use; null (with the reason in *error) when there is no GPU.
    // Main thread only for the first call.
    static ShareGroup* instance(QString* error = nullptr);

    // The root context of the group, current on the main thread while GPU work runs there.
    Context& context() { return *root_; }
    bool makeCurrent() { return root_->makeCurrent(); }

    // GL_RENDERER and GL_VERSION of the group's device, read once.
    const QString& rendererName() const { return renderer_; }
    const QString& versionText() const { return version_; }
    // A GPU that should be spared: Intel graphics or a software rasteriser (llvmpipe, softpipe, swrast).
    bool isLowPower() const;
    // A rasteriser that runs on the CPU, where every pixel a pass writes costs a shader run on a core.
    bool isSoftwareRasteriser() const;
    // Which platform made the root context: "surfaceless", "device", "pbuffer" or "qt".
    const QString& platformName() const { return platform_; }

    // Up to `count` further contexts of the group for worker threads (made once, kept for the process);
    // empty where contexts cannot be used off the main thread (Qt-made ones). Main thread only.
    std::vector<Context*> workerContexts(int count);

    // A context of the group for one long job on a thread of its own (an export), with Qt-made contexts
    // too: handed out here, on the main thread, then made current on the worker, which calls doneCurrent()
    // when it is done. Drop it on the main thread: it goes back to the group for the next job, since
    // destroying a context of the group breaks Mesa's software rasteriser (the root context's next draw
    // with a program linked before crashes). Null with the reason when the platform refuses one.
    std::unique_ptr<Context> createWorkerContext(QString* error);

    ShareGroup(std::unique_ptr<Context> root, QString platform);

private:
    class LentContext;
    std::unique_ptr<Context> takeIdleJobContext();

    std::unique_ptr<Context> root_;
    std::vector<std::unique_ptr<Context>> workers_;
    std::mutex idleMutex_;
    std::vector<std::unique_ptr<Context>> idleJobContexts_;  // job contexts given back, for the next job
    QString platform_;
    QString renderer_;
    QString version_;
};

// An identity of the context current on this thread (vertex arrays and framebuffers are not shared, so
// their owners remember where they were made). Null when none is current.
const void* currentContextKey();

// Whether a GL renderer name belongs to a low-power GPU (Intel, or a software rasteriser).
bool isLowPowerRenderer(const QString& rendererName);
// Whether a GL renderer name belongs to a software rasteriser (llvmpipe, softpipe, swrast).
bool isSoftwareRenderer(const QString& rendererName);

}  // namespace nb::gpu
