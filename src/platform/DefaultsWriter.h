#pragma once
// How the defaults domain writes its file: the file's text kept key by key, and a thread of its own
// that encodes, writes and syncs it, so that a change costs the main thread no more than handing the
// changed values over. Part of Defaults; nothing else uses it.

#include "platform/Defaults.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace nb {

// The tagged JSON form of the defaults file, each key's member encoded when it is set: the text of
// the whole is joined from the members, so a change encodes its own key alone. The text is what one
// encoding of every value gives (encodeDefaultsFile), byte for byte.
class DefaultsFileText {
public:
    void set(const QString& key, const DefaultsValue& value);
    void remove(const QString& key);
    QByteArray text() const;

private:
    struct Member {
        std::string key;  // as the file spells it: members stand in the order of these bytes
        QByteArray text;  // "key":value
    };
    std::map<QString, Member> members_;
};

// Writes a defaults file on its own thread. Changes handed over while a write runs wait for it and
// then go out together in the next, so the file always holds a state the domain was in at the end
// of a turn. A write that fails is tried again with the next hand-over or wait().
class DefaultsWriter {
public:
    // Each changed key with its new value; nothing for a key removed.
    using Changes = std::map<QString, std::optional<DefaultsValue>>;

    explicit DefaultsWriter(QString path);
    // Writes what was handed over, then ends the thread.
    ~DefaultsWriter();
    DefaultsWriter(const DefaultsWriter&) = delete;
    DefaultsWriter& operator=(const DefaultsWriter&) = delete;

    // Returns at once; the file is written soon after.
    void hand(Changes changes);
    // Returns once everything handed over is in the file, or its write failed (then tried again first).
    void wait();

private:
    void run();
    // Writes the file's text; false with the reason logged.
    bool writeFile(const QByteArray& text) const;

    const QString path_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    Changes handed_;       // under mutex_: not yet taken by the thread
    bool asked_ = false;   // under mutex_: a hand-over or wait() since the thread last looked
    bool busy_ = false;    // under mutex_: the thread is writing
    bool ending_ = false;  // under mutex_
    DefaultsFileText text_;  // the thread's own
    bool stale_ = false;     // the thread's own: the file does not hold text_
    std::thread thread_;     // last, so that it starts once the rest is made
};

}  // namespace nb
