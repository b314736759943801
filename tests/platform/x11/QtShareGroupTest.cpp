// The GPU share group made from Qt's contexts, as the agent makes it.
#include <epoxy/gl.h>  // before Qt's OpenGL headers

#include "support/QtGpuTestMain.h"

#include "platform/GpuContext.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Each context costs the software rasteriser a few MiB: the group's root is Qt's global share context
// itself, and what it makes is seen by a window's context sharing with that one.
TEST(QtShareGroup, RootIsQtsGlobalShareContextAndSharesWithWindows) {
    QString error;
    gpu::ShareGroup* group = gpu::ShareGroup::instance(&error);
    if (!group) GTEST_SKIP() << "no OpenGL through Qt here: " << error.toStdString();
    ASSERT_EQ(group->platformName(), "qt");
    ASSERT_TRUE(group->makeCurrent());
    EXPECT_EQ(QOpenGLContext::currentContext(), QOpenGLContext::globalShareContext());
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glBufferData(GL_ARRAY_BUFFER, 16, nullptr, GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glFinish();
    group->context().doneCurrent();

    QOffscreenSurface surface;
    surface.setFormat(gpu::surfaceFormat());
    surface.create();
    QOpenGLContext window;
    window.setFormat(gpu::surfaceFormat());
    window.setShareContext(QOpenGLContext::globalShareContext());
    ASSERT_TRUE(window.create() && window.makeCurrent(&surface));
    EXPECT_TRUE(glIsBuffer(buffer));
    window.doneCurrent();

    ASSERT_TRUE(group->makeCurrent());
    glDeleteBuffers(1, &buffer);
}

}  // namespace
}  // namespace nb

int main(int argc, char** argv) { return runTestsOnQtContexts(argc, argv); }
