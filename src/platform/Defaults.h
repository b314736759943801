#pragma once
// The user defaults domain: typed values under string keys, kept in one JSON file.
//
// Kinds are kept exactly (an integer stays an integer, data stays data), because stores
// tell an absent value from a value of another kind. Writes made within one event-loop
// turn coalesce into one atomic file write, which the domain's own thread encodes, writes and
// syncs (only the keys changed are encoded again); flush() returns once everything is written.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace nb {

class DefaultsWriter;

class DefaultsValue {
public:
    using Array = std::vector<DefaultsValue>;
    using Dict = std::map<QString, DefaultsValue>;
    enum class Kind { Bool, Int, Double, String, Data, Array, Dict };

    DefaultsValue(bool v) : v_(v) {}
    DefaultsValue(int v) : v_(std::int64_t(v)) {}
    DefaultsValue(std::int64_t v) : v_(v) {}
    DefaultsValue(double v) : v_(v) {}
    DefaultsValue(const char* v) : v_(QString::fromUtf8(v)) {}
    DefaultsValue(QString v) : v_(std::move(v)) {}
    DefaultsValue(QByteArray v) : v_(std::move(v)) {}
    DefaultsValue(Array v) : v_(std::move(v)) {}
    DefaultsValue(Dict v) : v_(std::move(v)) {}

    Kind kind() const { return Kind(v_.index()); }
    const bool* asBool() const { return std::get_if<bool>(&v_); }
    const std::int64_t* asInt() const { return std::get_if<std::int64_t>(&v_); }
    const double* asDouble() const { return std::get_if<double>(&v_); }
    const QString* asString() const { return std::get_if<QString>(&v_); }
    const QByteArray* asData() const { return std::get_if<QByteArray>(&v_); }
    const Array* asArray() const { return std::get_if<Array>(&v_); }
    const Dict* asDict() const { return std::get_if<Dict>(&v_); }

    // Lenient reads for the stored-read rule (platform/StoredRecord.h): integers, doubles and
    // booleans convert into one another (a double truncates toward zero; a non-finite double, or
    // one beyond the integer range, is nothing).
    std::optional<bool> toBool() const;
    std::optional<std::int64_t> toInteger() const;

    // Any two NaNs are equal: both are stored as the same null.
    bool operator==(const DefaultsValue& other) const;

private:
    std::variant<bool, std::int64_t, double, QString, QByteArray, Array, Dict> v_;
};

class Defaults : public QObject {
    Q_OBJECT
public:
    // The process's defaults, in $XDG_CONFIG_HOME/nimbrelune/defaults.json; flushed on quit and
    // when the process exits.
    static Defaults& shared();
    // Where the process's defaults are kept, without reading them.
    static QString sharedFilePath();
    // A defaults domain that lives in memory only (tests).
    static std::unique_ptr<Defaults> inMemory();
    // A defaults domain kept in the given file. Temporary files left beside it by an
    // interrupted write are removed. A file of which no member can be read is renamed aside with
    // a time suffix and the domain starts empty; a file damaged where no key can keep the damage
    // is copied aside so, and its readable members are read. A file that exists but cannot be read
    // (not a regular file, larger than any settings file can be, unreadable), or cannot be set
    // aside, is never written over: the domain then lives in memory only. A value that cannot be
    // read is kept aside under its key plus "_corrupt" (see decodeDefaultsFile).
    static std::unique_ptr<Defaults> atFile(const QString& path);

    ~Defaults() override;

    std::optional<DefaultsValue> value(const QString& key) const;
    bool contains(const QString& key) const;

    // Strict by kind: a value of another kind reads as absent. Stores read numbers and Booleans
    // by the stored-read rule (platform/StoredRecord.h).
    std::optional<QByteArray> data(const QString& key) const;
    std::optional<QString> string(const QString& key) const;

    void set(const QString& key, DefaultsValue value);
    void remove(const QString& key);

    // Writes pending changes to the file now and returns once the file holds them (no-op in memory
    // or when nothing changed). A write that failed before is tried again.
    void flush();

    QString path() const { return path_; }
    // The path an unreadable file was moved to, or a damaged one copied to, at load, if any.
    QString quarantinedFilePath() const { return quarantinedPath_; }

    // No settings file can be larger: 10,000 notes of a full page each (about 8 KiB with their
    // checklists and files, a third more as base64) and 10,000 brain-dump items come to about
    // 120 MB. A larger file is not read (it would cost the start its memory).
    static constexpr qint64 maxFileBytes = qint64(256) << 20;

signals:
    void changed(const QString& key);

private:
    explicit Defaults(QString path);
    void load();
    void keepCopy(const QByteArray& bytes, const QString& where);
    void removeInterruptedWrites() const;
    QString quarantineName() const;
    void refuseWrites(const QString& why);
    void scheduleWrite(const QString& key);
    // Gives the turn's changes to the writer's thread.
    void handOver();

    QString path_;
    QString quarantinedPath_;
    std::map<QString, DefaultsValue> values_;
    bool writable_ = true;  // false while the file on disk could not be read or set aside
    std::set<QString> pendingKeys_;  // changed or removed since the last hand-over
    bool writeScheduled_ = false;
    std::unique_ptr<DefaultsWriter> writer_;  // made with the first write
};

// The tagged JSON form of the defaults file, exposed for tests and tools.
QByteArray encodeDefaultsFile(const std::map<QString, DefaultsValue>& values);

// What a defaults file's text holds, read so that damage stays where it is: every member that
// can be read on its own is read, members are found by their keys after a damaged stretch, and
// only the damaged stretches are kept aside.
struct DefaultsFileContents {
    // Every member that reads. A value that cannot be read (not JSON, an unknown kind or a wrong
    // value for its kind, bad base64, an integer beyond 64 bits, nesting deeper than
    // json::maxDepth, text that does not delimit) has its text kept as data under its key plus
    // "_corrupt". Of two copies of a key the last readable one is used and the other kept there.
    std::map<QString, DefaultsValue> values;
    // One line for each value kept under its key plus "_corrupt" ("\"key\" (why)").
    QStringList damaged;
    // One line for each damaged stretch that no key can keep (a damaged key, text between or
    // around the members, a third copy of a key): the file is then worth keeping whole beside it.
    QStringList unplaced;
};
// Throws std::runtime_error when no member at all can be read and the text is not an empty object.
DefaultsFileContents decodeDefaultsFile(const QByteArray& bytes);

}  // namespace nb
