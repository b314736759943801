#pragma once
// The rules of dropping onto the note edit overlay, free of widgets: which Desktop files a drop
// may bring in, which note a point lands on, and what a drop does to the notes. Only note
// records change: no file is ever moved, copied, opened or deleted, and an item holds nothing
// but the file's path.

#include "notes/NoteRecords.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

namespace nb {

class NoteStore;

namespace NoteDropRules {

// A checklist line dragged out of a note is carried under this type alone, never as a file URL:
// no other program may take it as a file to move or copy.
inline const QString itemMimeType = QStringLiteral("application/x-nimbrelune-checklist-item");

// The overlay's banner while a Desktop file, or a file line, is dragged over it.
inline const QString fileBanner = QStringLiteral("Drop on a note to add it to the list");
inline const QString lineBanner =
    QStringLiteral("Drop on empty space to send it back to the desktop \u00b7 drop on another note to move it");

struct ItemRef {
    QUuid note;
    QUuid item;
    bool operator==(const ItemRef&) const = default;
};
QByteArray encode(const ItemRef& ref);
std::optional<ItemRef> decodeItem(const QByteArray& bytes);

// The path a dropped URL stands for when a note may take it: a local file directly inside the
// Desktop folder, not hidden, that is a regular file or a symlink leading to one (the link's own
// path is kept). Folders, missing files, other places and other schemes give none.
std::optional<QString> desktopFile(const QUrl& url, const QString& desktopFolder);
// The accepted paths among the URLs, in order, each once.
std::vector<QString> desktopFiles(const QList<QUrl>& urls, const QString& desktopFolder);
// The title a dropped file's line gets: its file name.
QString fileTitle(const QString& path);

// The note a drop at `point` goes to: the note of the topmost label hit (NoteEditRules::hit over
// `frames`, which belong to `notes` in order). A line's own note (`source`) is never a target.
std::optional<QUuid> target(const std::vector<QUuid>& notes, const std::vector<QRectF>& frames, QPointF point,
                            std::optional<QUuid> source = std::nullopt);

// A desktop icon as the icon tracker reports it: the name shown under it and its centre, in its
// screen's own space (origin bottom-left, y up).
struct DesktopIconSpot {
    QString title;
    QPointF centre;
};
// A Desktop file whose icon may be picked up: the icon's title, the file's path, and the square
// around the icon that a press picks it up in (the same space).
struct PickableIcon {
    QString title;
    QString path;
    QRectF rect;
    bool operator==(const PickableIcon&) const = default;
};
constexpr double pickableIconSide = 74;

// The icons, in order, whose title is exactly a name of a Desktop file (`byDisplayName`: name to
// path); the others are left out.
std::vector<PickableIcon> pickableIcons(const std::vector<DesktopIconSpot>& icons,
                                        const std::map<QString, QString>& byDisplayName);
// The first icon whose square holds the point.
std::optional<PickableIcon> iconHit(const std::vector<PickableIcon>& icons, QPointF point);

// Adds each file to the note as a line (any note: a plain one becomes a checklist; a path the
// note already holds is skipped). True when a line was added.
bool dropFiles(NoteStore& store, QUuid note, const std::vector<QString>& paths);

// A file line released at `to`: on no note it leaves its note, on another note it moves there as a
// new line (not done, no timer; nothing is added when that note already holds the path), on its
// own note nothing changes. A line that is gone, or holds no file, changes nothing.
void dropItem(NoteStore& store, const ItemRef& line, std::optional<QUuid> to);

}  // namespace NoteDropRules
}  // namespace nb
