#pragma once
// Turning the main event loop in a test while work on other threads posts back to it.

#include <QCoreApplication>
#include <QEventLoop>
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

// Turns the loop for a while: timers and work posted from other threads that fall due meanwhile run.
inline void turnLoopFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Turns the loop until the condition holds or the time is up; whether it holds.
template <class Condition>
bool turnLoopUntil(Condition condition, int timeoutMs) {
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}
