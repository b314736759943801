#pragma once
// The entry point of a test that draws on Qt-made GPU contexts, as the running agent does: one share
// group hung off Qt's global share context, on the platform the test runs (xcb under the test X server,
// offscreen without a display).

#include "platform/GpuContext.h"

#include <QApplication>
#include <QSurfaceFormat>

#include <gtest/gtest.h>

inline int runTestsOnQtContexts(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("DISPLAY")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QSurfaceFormat::setDefaultFormat(nb::gpu::surfaceFormat());
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    nb::gpu::ShareGroup::useQtContexts();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
