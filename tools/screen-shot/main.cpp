// screen-shot [--list] [name@state] [--config DIR] [--now ISO] [--size WxH] [--dpr 1|2]
//             [--out FILE.png] [--tree FILE.txt]
//
// Renders a registered screen state offscreen (Qt's offscreen platform) from a seeded settings
// folder and a fixed clock, to a PNG and/or its widget tree; --list names every name@state.

#include "ShotRun.h"

#include "ui/Theme.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    nb::ui::applyStudioTheme();  // as the program draws its windows
    QString error;
    const auto options = parseShotOptions(app.arguments().mid(1), error);
    if (!options) {
        std::fprintf(stderr,
                     "screen-shot: %s\nusage: screen-shot --list | name@state [--config DIR] [--now ISO] "
                     "[--size WxH] [--dpr 1|2] [--out FILE.png] [--tree FILE.txt]\n",
                     qPrintable(error));
        return 2;
    }
    return runShot(*options);
}
