#pragma once
// The modes of the files and folders the program writes. Its own data (settings, calendars, the notes
// of unfinished outputs) is the user's alone: folders it makes for it are 0700 and new files 0600,
// whatever the umask. A file it replaces keeps the mode it had, so a user's choice (or a file another
// program shares) stands. A new export gets the umask, as any program's output does.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace nb::files {

inline constexpr mode_t privateFolderMode = 0700;
inline constexpr mode_t privateFileMode = 0600;

// Makes `folder` and every missing folder above it with privateFolderMode; folders that exist keep
// their modes. False when it cannot be made or is not a folder.
bool makePrivateFolder(const QString& folder);

// The mode a file written in place of `path` gets: the mode of the regular file there now, else
// `fresh`. A symbolic link counts as the file it points to.
mode_t keptMode(const QString& path, mode_t fresh);

// Replaces `path` with `bytes` at once: written to a temporary beside it that only the user can open,
// flushed to the disk, given keptMode(path, privateFileMode), then renamed over it. A failed write leaves
// the file as it was and nothing beside it. False with the system's reason in `error`.
bool replacePrivateFile(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace nb::files
