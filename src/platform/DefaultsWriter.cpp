/*
 * Takes changed settings from callers and puts them into the settings file on a thread of its own.
 * Callers merge into one pending map under the mutex; the thread swaps that map out, then edits
 * its text and writes with the lock released. The flags asked_ and busy_ together tell a waiter
 * when that work is over.
 */
#include "platform/DefaultsWriter.h"

#include "platform/Log.h"
#include "platform/PrivateFiles.h"

#include <QFileInfo>

#include <utility>

namespace nb {

DefaultsWriter::DefaultsWriter(QString path) : path_(std::move(path)), thread_([this] { run(); }) {}

DefaultsWriter::~DefaultsWriter() {
    {
        std::lock_guard lock(mutex_);
        ending_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void DefaultsWriter::hand(Changes changes) {
    {
        std::lock_guard lock(mutex_);
        // A key changed twice before the thread looks goes out once, with its newer value; a
        // removal travels as an empty optional and so overrides an earlier set.
        for (auto& [key, value] : changes) handed_.insert_or_assign(key, std::move(value));
        asked_ = true;
    }
    wake_.notify_one();
}

void DefaultsWriter::wait() {
    std::unique_lock lock(mutex_);
    asked_ = true;
    wake_.notify_one();
    done_.wait(lock, [this] { return !asked_ && !busy_; });
}

void DefaultsWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return asked_ || ending_; });
        if (!asked_) return;  // ending, and everything handed over is written
        const Changes changes = std::exchange(handed_, {});
        asked_ = false;
        busy_ = true;
        lock.unlock();
        for (const auto& [key, value] : changes) {
            if (value) text_.set(key, *value);
            else text_.remove(key);
        }
        // A pass without changes leaves stale_ alone: after a good write it touches no file, after
        // a failed one it tries again.
        if (!changes.empty()) stale_ = true;
        if (stale_ && writeFile(text_.text())) stale_ = false;
        lock.lock();
        busy_ = false;
        done_.notify_all();
    }
}

bool DefaultsWriter::writeFile(const QByteArray& text) const {
    QString error;
    if (!files::makePrivateFolder(QFileInfo(path_).absolutePath()))
        error = QStringLiteral("cannot make its folder");
    else if (files::replacePrivateFile(path_, text, &error))
        return true;
    logLine(QStringLiteral("Nimbrelune: cannot write settings file %1: %2").arg(path_, error));
    return false;
}

}  // namespace nb
