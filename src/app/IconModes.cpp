#include "app/IconModes.h"

#include "platform/Screens.h"
#include "platform/X11Desktop.h"
#include "scenes/DesktopAXInspector.h"
#include "scenes/DesktopIconSources.h"

#include <QGuiApplication>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

namespace nb {
namespace {

// The screens and the desktop windows need a GUI application: on the X display when it opens,
// else on the offscreen platform (no desktop windows there, so no file manager).
std::unique_ptr<QGuiApplication> ensureGuiApplication() {
    if (QCoreApplication::instance()) return nullptr;
    if (!x11::displayOpens()) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nimbrelune";
    static char* argv[] = {name, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

int runInspectDesktopAx(const QStringList&) {
    auto app = ensureGuiApplication();
    std::unique_ptr<DesktopIconSource> source = systemDesktopIconSource();
    DesktopAXInspector::Desktop desktop;
    desktop.read = [&] { return source->read(); };
    desktop.openTree = [] {
        return std::unique_ptr<atspi::Tree>(
            atspi::AccessibilityBus::open(std::chrono::steady_clock::now() + std::chrono::seconds(5)));
    };
    desktop.sleepOneSecond = [] { std::this_thread::sleep_for(std::chrono::seconds(1)); };
    desktop.screens = Screens::shared().list();
    // The accessibility calls stay off the main thread, as everywhere.
    std::thread worker([&] {
        DesktopAXInspector::run(desktop, [](const std::string& line) {
            std::fputs(line.c_str(), stdout);
            std::fputc('\n', stdout);
            std::fflush(stdout);  // the report may wait: show each line as it comes
        });
    });
    worker.join();
    return 0;
}

}  // namespace nb
