#pragma once
// GIO's per-file metadata: the "metadata::" attributes in which GTK file managers keep where each
// desktop icon stands. Read only.

#include <QHash>
#include <QString>

namespace nb {

class FileMetadata {
public:
    virtual ~FileMetadata() = default;
    // The value of "metadata::<key>" of the file at path, as text; empty when unset or unreadable.
    virtual QString value(const QString& path, const QString& key) const = 0;
};

// Through GIO (and the GVfs metadata store behind it). Safe from any thread.
class GioFileMetadata : public FileMetadata {
public:
    QString value(const QString& path, const QString& key) const override;
};

// The in-memory twin.
class InMemoryFileMetadata : public FileMetadata {
public:
    void set(const QString& path, const QString& key, const QString& value) { values_[path][key] = value; }
    QString value(const QString& path, const QString& key) const override { return values_.value(path).value(key); }

private:
    QHash<QString, QHash<QString, QString>> values_;
};

}  // namespace nb
