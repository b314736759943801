#pragma once
// Turning the main event loop in a test while work on other threads posts back to it.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>

// Turns the loop until the file exists (a background export has written it), then a little longer, so
// that every call posted around its completion has had its turn. True when the file appeared.
inline bool turnLoopUntilWritten(const QString& path, int timeoutMs = 120000) {
    QElapsedTimer timer;
    timer.start();
    while (!QFileInfo::exists(path) && timer.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return QFileInfo::exists(path);
}
