#pragma once
// A file written for the user: every PNG, WAV, M4A and MP4 writer opens its destination through this.
// The destination must be a regular file or not exist yet: a folder, a device, a pipe or a socket (or a
// symbolic link to one, or to nothing) is refused, so an export never replaces /dev/null. The data goes
// to a temporary file beside the destination, renamed over it only by commit(); a failed or abandoned
// write leaves an existing file untouched and no temporary file behind. Failures carry the system's own
// reason ("No space left on device").

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace nb {

class OutputFile : public QIODevice {
public:
    // Nothing, with "cannot write PATH: REASON" (or why the target is refused) in `error`, when the
    // destination cannot be written.
    static std::unique_ptr<OutputFile> create(const QString& path, QString& error);

    // Why `path` cannot be an output file, or nothing when it can: it is empty, or it exists and is not a
    // regular file (a symbolic link counts as what it points to). The one check every writer makes.
    static std::optional<QString> refusal(const QString& path);

    ~OutputFile() override;  // an uncommitted file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The destination as given.
    QString path() const { return path_; }

    // Flushes the data to the disk and renames it over the destination. False, with failure() set, when
    // any write failed or the rename is refused; the temporary file is then removed.
    bool commit();

    // The first failure as "cannot write PATH: REASON"; empty while every write succeeded.
    QString failure() const { return failure_; }
    // The system's error number of that failure (0 when none): for libraries that want one back.
    int failureCode() const { return failureCode_; }

    bool isSequential() const override { return false; }
    qint64 size() const override;
    bool seek(qint64 pos) override;

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    OutputFile(const QString& path, const QString& destination, const QString& temporary, int fd);
    bool fail(int code);
    void discard();

    QString path_;         // as given, for messages
    QString destination_;  // what is replaced: the path, or the regular file a symbolic link points to
    QString temporary_;
    int fd_ = -1;
    QString failure_;
    int failureCode_ = 0;
};

}  // namespace nb
