/*
 * Gives the process one group of OpenGL contexts that share their objects, made through EGL
 * without a window or, when so chosen beforehand, through Qt. ShareGroup::instance() makes the
 * root context on its first call and keeps either the group or the reason it failed. Further
 * contexts share with that root: some the group owns and hands out as plain pointers, others are
 * lent to jobs and come back to an idle list under a mutex when dropped. Both kinds sit behind
 * Context, and the group tests its platform name where their thread rules differ.
 */
#include "platform/GpuContext.h"

#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

#include <atomic>
#include <cstring>
#include <mutex>
#include <vector>

namespace nb::gpu {
namespace {

// ---- EGL ----------------------------------------------------------------------------------------------

#ifndef EGL_PLATFORM_SURFACELESS_MESA
#define EGL_PLATFORM_SURFACELESS_MESA 0x31DD
#endif

// Asked without a display, EGL lists its client extensions, the ones that can be used before a
// display is opened; openDisplay() picks a platform by them.
bool clientExtension(const char* name) {
    const char* list = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    return epoxy_extension_in_string(list, name);
}

// An initialised display and the config its contexts are made from. Each EglContext holds a copy
// of this, all naming the same display, which is why a context's destructor leaves the display
// itself running.
struct EglDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool needsPbuffer = false;
    QString platform;
};

// Chooses an RGBA8 config usable for OpenGL (pbuffer-capable when a surface is needed).
bool chooseConfig(EGLDisplay display, bool pbuffer, EGLConfig* config) {
    std::vector<EGLint> attribs = {EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                   EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT};
    // Left out, EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT and would rule out configs that cannot
    // draw to a window, so a mask of 0 is spelt out.
    if (pbuffer) attribs.insert(attribs.end(), {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT});
    else attribs.insert(attribs.end(), {EGL_SURFACE_TYPE, 0});
    attribs.push_back(EGL_NONE);
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches and then reports a count of 0, so both
    // results are tested.
    if (!eglChooseConfig(display, attribs.data(), config, 1, &count) || count < 1) {
        if (pbuffer) return false;
        // Some drivers list no surface-less configs: take any OpenGL one.
        attribs.erase(attribs.end() - 3, attribs.end());
        attribs.push_back(EGL_NONE);
        if (!eglChooseConfig(display, attribs.data(), config, 1, &count) || count < 1) return false;
    }
    return true;
}

// Accepts a display only if it can serve desktop OpenGL: without a pbuffer it must also let a
// context be current with no surface. One refused after eglInitialize is terminated again, and
// out->display is set only on success, so openDisplay() can go on to its next candidate with the
// same struct.
bool initDisplay(EGLDisplay display, bool pbuffer, EglDisplay* out, const char* platform) {
    if (display == EGL_NO_DISPLAY) return false;
    EGLint major = 0, minor = 0;
    if (!eglInitialize(display, &major, &minor)) return false;
    if (!pbuffer && !epoxy_has_egl_extension(display, "EGL_KHR_surfaceless_context")) {
        eglTerminate(display);
        return false;
    }
    if (!eglBindAPI(EGL_OPENGL_API) || !chooseConfig(display, pbuffer, &out->config)) {
        eglTerminate(display);
        return false;
    }
    out->display = display;
    out->needsPbuffer = pbuffer;
    out->platform = QString::fromLatin1(platform);
    return true;
}

// Tries Mesa's surfaceless platform, then up to 16 EGL devices in the order they are listed, and
// last the default display with a pbuffer. The first that initDisplay() accepts wins, so the ways
// that need no window system come before the one that may.
bool openDisplay(EglDisplay* out) {
    if (clientExtension("EGL_EXT_platform_base") || clientExtension("EGL_MESA_platform_surfaceless")) {
        if (clientExtension("EGL_MESA_platform_surfaceless")) {
            EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (initDisplay(d, false, out, "surfaceless")) return true;
        }
        if (clientExtension("EGL_EXT_device_enumeration") && clientExtension("EGL_EXT_platform_device")) {
            EGLDeviceEXT devices[16];
            EGLint count = 0;
            if (eglQueryDevicesEXT(16, devices, &count)) {
                for (EGLint i = 0; i < count; ++i) {
                    EGLDisplay d = eglGetPlatformDisplayEXT(EGL_PLATFORM_DEVICE_EXT, devices[i], nullptr);
                    if (initDisplay(d, false, out, "device")) return true;
                }
            }
        }
    }
    return initDisplay(eglGetDisplay(EGL_DEFAULT_DISPLAY), true, out, "pbuffer");
}

class EglContext final : public Context {
public:
    static std::unique_ptr<EglContext> create(const EglDisplay& display, EGLContext share, QString* error) {
        const EGLint attribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                  EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
        eglBindAPI(EGL_OPENGL_API);
        EGLContext context = eglCreateContext(display.display, display.config, share, attribs);
        if (context == EGL_NO_CONTEXT) {
            if (error) *error = QStringLiteral("no OpenGL 3.3 core context (EGL error 0x%1)").arg(eglGetError(), 0, 16);
            return nullptr;
        }
        EGLSurface surface = EGL_NO_SURFACE;
        if (display.needsPbuffer) {
            // Without surfaceless support a context needs some surface to become current, and a
            // single pixel is enough for that.
            const EGLint size[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
            surface = eglCreatePbufferSurface(display.display, display.config, size);
            // No EglContext object owns the new handle yet, so it has to be destroyed by hand on
            // this path.
            if (surface == EGL_NO_SURFACE) {
                eglDestroyContext(display.display, context);
                if (error) *error = QStringLiteral("no pbuffer surface");
                return nullptr;
            }
        }
        return std::unique_ptr<EglContext>(new EglContext(display, context, surface));
    }

    ~EglContext() override {
        // EGL puts off destroying a context for as long as it is current, so it is released first
        // if this thread holds it.
        if (eglGetCurrentContext() == context_) eglMakeCurrent(display_.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (surface_ != EGL_NO_SURFACE) eglDestroySurface(display_.display, surface_);
        eglDestroyContext(display_.display, context_);
    }

    bool makeCurrent() override {
        // The bound API is per-thread state and starts as OpenGL ES, so it is set on whichever
        // thread takes the context. currentContextKey() leans on this too, as eglGetCurrentContext
        // answers for the bound API.
        eglBindAPI(EGL_OPENGL_API);
        return eglMakeCurrent(display_.display, surface_, surface_, context_) == EGL_TRUE;
    }
    void doneCurrent() override { eglMakeCurrent(display_.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT); }

    std::unique_ptr<Context> createShared(QString* error) const override {
        return create(display_, context_, error);
    }

private:
    EglContext(const EglDisplay& d, EGLContext c, EGLSurface s) : display_(d), context_(c), surface_(s) {}
    EglDisplay display_;
    EGLContext context_;
    EGLSurface surface_;
};

// ---- Qt -----------------------------------------------------------------------------------------------


class QtContext final : public Context {
public:
    // A context sharing with Qt's global share context, on an offscreen surface (GUI thread only). A
    // roaming context belongs to no thread while it is not current, so a worker thread can take it.
    static std::unique_ptr<QtContext> create(QOpenGLContext* share, QString* error, bool roaming = false) {
        if (!onGuiThread(error)) return nullptr;
        auto self = std::unique_ptr<QtContext>(new QtContext);
        self->owned_ = std::make_unique<QOpenGLContext>();
        self->context_ = self->owned_.get();
        self->context_->setFormat(surfaceFormat());
        self->context_->setShareContext(share);
        if (!self->createSurface() || !self->context_->create()) {
            if (error) *error = QStringLiteral("Qt could not make an OpenGL 3.3 core context");
            return nullptr;
        }
        self->roaming_ = roaming;
        if (roaming) self->context_->moveToThread(nullptr);
        return self;
    }
    // Qt's global share context itself on an offscreen surface of its own, when it is OpenGL 3.3 core or
    // later (it is made from the default format): one context fewer, each of which costs the software
    // rasteriser a few MiB. Null otherwise. GUI thread only; the context stays on that thread.
    static std::unique_ptr<QtContext> adoptGlobal() {
        QOpenGLContext* global = QOpenGLContext::globalShareContext();
        if (!global || !onGuiThread(nullptr)) return nullptr;
        const QSurfaceFormat format = global->format();
        // Version pairs compare major first, so 4.0 passes and 3.2 does not; a compatibility
        // profile is turned down whatever its version.
        if (format.version() < qMakePair(3, 3) || format.profile() != QSurfaceFormat::CoreProfile) return nullptr;
        auto self = std::unique_ptr<QtContext>(new QtContext);
        self->context_ = global;
        if (!self->createSurface()) return nullptr;
        return self;
    }

    bool makeCurrent() override {
        // Qt makes a context current only on its own thread; a thread-less one is pulled to this one.
        if (roaming_ && context_->thread() == nullptr) context_->moveToThread(QThread::currentThread());
        return context_->makeCurrent(&surface_);
    }
    void doneCurrent() override {
        // Released while the context still belongs to this thread, and only then made thread-less,
        // so that the next thread's makeCurrent() can pull it over.
        context_->doneCurrent();
        if (roaming_) context_->moveToThread(nullptr);
    }
    std::unique_ptr<Context> createShared(QString* error) const override { return create(context_, error); }

private:
    QtContext() = default;
    // Guards both ways of making a QtContext, because Qt wants an offscreen surface created on the
    // GUI thread.
    static bool onGuiThread(QString* error) {
        if (QThread::currentThread() == qApp->thread()) return true;
        if (error) *error = QStringLiteral("Qt contexts are made on the GUI thread only");
        return false;
    }
    bool createSurface() {
        surface_.setFormat(surfaceFormat());
        surface_.create();
        return surface_.isValid();
    }

    // Members are destroyed in reverse order, so standing before owned_ lets an owned context go
    // before the surface it was used with.
    QOffscreenSurface surface_;
    std::unique_ptr<QOpenGLContext> owned_;  // none for the adopted global share context
    QOpenGLContext* context_ = nullptr;
    bool roaming_ = false;
};

std::atomic<bool> g_useQt{false};

// A null answer becomes an empty string, which instance() takes as a sign that the context does
// not work.
QString glString(GLenum name) {
    const GLubyte* s = glGetString(name);
    return s ? QString::fromLatin1(reinterpret_cast<const char*>(s)) : QString();
}

}  // namespace

QSurfaceFormat surfaceFormat() {
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setAlphaBufferSize(8);
    return format;
}

// Keeps the version and profile of surfaceFormat() and drops only the alpha bits, for windows that
// are not to be blended with what lies behind them.
QSurfaceFormat opaqueWindowFormat() {
    QSurfaceFormat format = surfaceFormat();
    format.setAlphaBufferSize(0);
    return format;
}

// Has to run before the first instance() call, which settles the backend for good;
// currentContextKey() reads the same flag each time and must agree with that choice.
void ShareGroup::useQtContexts() { g_useQt = true; }

ShareGroup::ShareGroup(std::unique_ptr<Context> root, QString platform)
    : root_(std::move(root)), platform_(std::move(platform)) {
    // On success the root stays current on the constructing thread. On failure both strings stay
    // empty, and instance() then discards the group.
    if (root_->makeCurrent()) {
        renderer_ = glString(GL_RENDERER);
        version_ = glString(GL_VERSION);
    }
}

ShareGroup* ShareGroup::instance(QString* error) {
    // Kept for the whole process and never destroyed: its contexts must outlive every GPU object, and
    // tearing them down after the application object is gone is not safe.
    static std::mutex mutex;
    static ShareGroup* group = nullptr;
    static QString failure;
    static bool tried = false;
    std::lock_guard lock(mutex);
    // There is one attempt per process: after a failure, later calls return null at once with the
    // same stored reason.
    if (!tried) {
        tried = true;
        if (g_useQt) {
            if (!QOpenGLContext::globalShareContext())
                failure = QStringLiteral("no Qt share context: set Qt::AA_ShareOpenGLContexts before the application object");
            else if (auto c = QtContext::adoptGlobal())
                group = new ShareGroup(std::move(c), QStringLiteral("qt"));
            else if (auto made = QtContext::create(QOpenGLContext::globalShareContext(), &failure))
                group = new ShareGroup(std::move(made), QStringLiteral("qt"));
        } else {
            EglDisplay display;
            if (!openDisplay(&display)) failure = QStringLiteral("no EGL display with OpenGL");
            else if (auto c = EglContext::create(display, EGL_NO_CONTEXT, &failure))
                group = new ShareGroup(std::move(c), display.platform);
        }
        // The constructor cannot report failure, so an empty renderer name stands for it. Deleting
        // is possible here because no caller has seen the pointer yet.
        if (group && group->rendererName().isEmpty()) {
            failure = QStringLiteral("the OpenGL context could not be made current");
            delete group;
            group = nullptr;
        }
    }
    if (!group && error) *error = failure;
    return group;
}

// Grows the group's own set to count and returns its first entries, so repeated calls give the
// same contexts: asking for 2 and then 4 makes two more and returns the first two again in front.
// The list is shorter than asked when a context cannot be made, and empty with Qt; the pointers
// stay the group's.
std::vector<Context*> ShareGroup::workerContexts(int count) {
    if (platform_ == QLatin1String("qt")) return {};
    while (int(workers_.size()) < count) {
        auto context = root_->createShared(nullptr);
        if (!context) break;
        workers_.push_back(std::move(context));
    }
    std::vector<Context*> list;
    for (int i = 0; i < count && i < int(workers_.size()); ++i) list.push_back(workers_[i].get());
    return list;
}

// A job's context: given back to the group's idle ones when the job drops it.
class ShareGroup::LentContext final : public Context {
public:
    LentContext(ShareGroup& group, std::unique_ptr<Context> context) : group_(group), context_(std::move(context)) {}
    // The context goes back as it is, without being released, so a job calls doneCurrent() before
    // dropping it: a context still current on one thread cannot be made current on another by its
    // next borrower.
    ~LentContext() override {
        std::lock_guard lock(group_.idleMutex_);
        group_.idleJobContexts_.push_back(std::move(context_));
    }
    bool makeCurrent() override { return context_->makeCurrent(); }
    void doneCurrent() override { context_->doneCurrent(); }
    // What this returns belongs to the caller outright and does not join the idle list when
    // dropped.
    std::unique_ptr<Context> createShared(QString* error) const override { return context_->createShared(error); }

private:
    ShareGroup& group_;
    std::unique_ptr<Context> context_;
};

std::unique_ptr<Context> ShareGroup::takeIdleJobContext() {
    std::lock_guard lock(idleMutex_);
    if (idleJobContexts_.empty()) return nullptr;
    std::unique_ptr<Context> context = std::move(idleJobContexts_.back());
    idleJobContexts_.pop_back();
    return context;
}

// Prefers an idle context to a new one, so the number made follows how many jobs overlap: three
// jobs in turn use one context, three at once use three. With Qt a new one can be made on the GUI
// thread only, while an idle one can be taken from any thread.
std::unique_ptr<Context> ShareGroup::createWorkerContext(QString* error) {
    std::unique_ptr<Context> context = takeIdleJobContext();
    if (!context && platform_ == QLatin1String("qt"))
        context = QtContext::create(QOpenGLContext::globalShareContext(), error, /*roaming=*/true);
    else if (!context)
        context = root_->createShared(error);
    // Only a real context is wrapped, as LentContext calls through it unchecked and would put a
    // null into the idle list.
    if (!context) return nullptr;
    return std::make_unique<LentContext>(*this, std::move(context));
}

bool ShareGroup::isLowPower() const { return isLowPowerRenderer(renderer_); }

bool ShareGroup::isSoftwareRasteriser() const { return isSoftwareRenderer(renderer_); }

// Matches a part of the name in any letter case, since drivers add details around it: "llvmpipe
// (LLVM, 256 bits)" counts by its first word.
bool isSoftwareRenderer(const QString& name) {
    // The drivers' own names, as GL_RENDERER spells them.
    for (const char* word : {"llvmpipe", "softpipe", "swrast", "software rasterizer", "lavapipe"})
        if (name.contains(QLatin1String(word), Qt::CaseInsensitive)) return true;
    return false;
}

// Every software renderer counts as low power as well, but not the other way round: a name that
// matches only by "intel" is low power and still not software.
bool isLowPowerRenderer(const QString& name) {
    return isSoftwareRenderer(name) || name.contains(QLatin1String("intel"), Qt::CaseInsensitive);
}

// Identifies the context current on the calling thread, null when there is none. The pointer is a
// QOpenGLContext or an EGL handle depending on the backend, so it serves for comparing and not for
// dereferencing.
const void* currentContextKey() {
    if (g_useQt) return QOpenGLContext::currentContext();
    return eglGetCurrentContext();
}

}  // namespace nb::gpu
