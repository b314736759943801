#pragma once
// A file written for the user: every PNG, WAV, M4A and MP4 writer opens its destination through this.
// The destination must be a regular file or not exist yet: a folder, a device, a pipe or a socket (or a
// symbolic link to one, or to nothing) is refused, so an export never replaces /dev/null; so is any of
// the program's own files and folders (its settings, its calendars, its lock). The data goes to an
// unnamed file in the destination's folder that gets its name only by commit(), so a failed, abandoned
// or killed write leaves an existing file untouched and nothing beside it. Where the file system refuses
// unnamed files, a temporary file beside the destination is renamed over it instead; one that a kill
// left is removed at the program's next start. Failures carry the system's own reason ("No space left
// on device").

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

    // Why `path` cannot be an output file, or nothing when it can: it is empty, it is (or lies in) one of
    // the protected files or folders, or it exists and is not a regular file (a symbolic link counts as
    // what it points to). The one check every writer and every save dialog's choice goes through.
    static std::optional<QString> refusal(const QString& path);

    // Marks one of the program's own files or folders (a folder with everything in it, at any depth),
    // which no output may replace or be put in. Files are compared by device and inode, so another
    // name for one (a link, "..") is refused too. Called by the composition root at start.
    static void protect(const QString& path);
    // The part of refusal() that concerns those: "refusing to write over Nimbrelune's own file: PATH" or
    // "refusing to write into Nimbrelune's own folder FOLDER: PATH", or nothing.
    static std::optional<QString> ownFileRefusal(const QString& path);

    // Where named temporaries are noted while they are written: removes the ones whose writers ended
    // (killed) and the notes of them, then notes new ones there (none when `folder` is empty). Called by
    // the composition root at start.
    static void noteTemporariesIn(const QString& folder);

    ~OutputFile() override;  // an uncommitted file is removed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // The destination as given.
    QString path() const { return path_; }

    // Flushes the data to the disk and gives it the destination's name. False, with failure() set, when
    // any write failed or the destination is refused; the data is then dropped.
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
    bool failWith(const QString& reason);
    bool nameData();
    void discard();

    QString path_;         // as given, for messages
    QString destination_;  // what is replaced: the path, or the regular file a symbolic link points to
    QString temporary_;    // empty while the data has no name
    QString note_;         // the temporary's note for the next start, when one is kept
    int fd_ = -1;
    QString failure_;
    int failureCode_ = 0;
};

}  // namespace nb
