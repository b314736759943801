/*
 * Turns drags into file lines of checklist notes. A dragged line travels as two ids in bytes,
 * while URLs dropped from elsewhere are filtered down to files lying directly in the desktop
 * folder. Hit tests pick the note or icon under a point, and dropFiles and dropItem then change
 * the NoteStore; the other functions keep no state and change nothing.
 */
#include "notes/NoteDropRules.h"

#include "notes/NoteEditRules.h"
#include "notes/NoteStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace nb::NoteDropRules {

QByteArray encode(const ItemRef& ref) {
    return ref.note.toByteArray(QUuid::WithoutBraces) + ' ' + ref.item.toByteArray(QUuid::WithoutBraces);
}

// Reads back the two ids around one space. split keeps empty parts, so a doubled space gives three
// and is refused; text that is no UUID parses as the null id and is refused too.
std::optional<ItemRef> decodeItem(const QByteArray& bytes) {
    const QList<QByteArray> parts = bytes.split(' ');
    if (parts.size() != 2) return std::nullopt;
    const ItemRef ref{QUuid::fromString(QLatin1String(parts[0])), QUuid::fromString(QLatin1String(parts[1]))};
    if (ref.note.isNull() || ref.item.isNull()) return std::nullopt;
    return ref;
}

std::optional<QString> desktopFile(const QUrl& url, const QString& desktopFolder) {
    if (desktopFolder.isEmpty() || !url.isLocalFile()) return std::nullopt;
    const QString path = url.toLocalFile();
    if (path.contains(QChar(0)) || !QDir::isAbsolutePath(path)) return std::nullopt;
    // Folds dot segments first, so Desktop/sub/../a.txt is judged as Desktop/a.txt.
    const QFileInfo file(QDir::cleanPath(path));
    if (file.fileName().startsWith(QLatin1Char('.'))) return std::nullopt;
    // The parent folder is compared resolved (the Desktop may itself be a link); the file is not.
    const QString folder = QFileInfo(desktopFolder).canonicalFilePath();
    // A missing folder resolves to an empty string; without the first test, two missing folders
    // would compare equal.
    if (folder.isEmpty() || QFileInfo(file.absolutePath()).canonicalFilePath() != folder) return std::nullopt;
    if (!file.isFile()) return std::nullopt;  // follows a symlink: a folder or a dangling link is refused
    return file.absoluteFilePath();
}

std::vector<QString> desktopFiles(const QList<QUrl>& urls, const QString& desktopFolder) {
    std::vector<QString> paths;
    for (const QUrl& url : urls) {
        const std::optional<QString> path = desktopFile(url, desktopFolder);
        if (path && std::find(paths.begin(), paths.end(), *path) == paths.end()) paths.push_back(*path);
    }
    return paths;
}

QString fileTitle(const QString& path) { return QFileInfo(path).fileName(); }

std::optional<QUuid> target(const std::vector<QUuid>& notes, const std::vector<QRectF>& frames, QPointF point,
                            std::optional<QUuid> source) {
    const std::optional<std::size_t> index = NoteEditRules::hit(frames, point);
    // The index comes from the frames but is used on the notes, so both lists must run in the same
    // order. Without a source no id compares equal, and any note can be the target.
    if (!index || *index >= notes.size() || notes[*index] == source) return std::nullopt;
    return notes[*index];
}

std::vector<PickableIcon> pickableIcons(const std::vector<DesktopIconSpot>& icons,
                                        const std::map<QString, QString>& byDisplayName) {
    std::vector<PickableIcon> out;
    const double half = pickableIconSide / 2;
    for (const DesktopIconSpot& icon : icons) {
        const auto file = byDisplayName.find(icon.title);
        if (file == byDisplayName.end()) continue;
        out.push_back({icon.title, file->second,
                       QRectF(icon.centre.x() - half, icon.centre.y() - half, pickableIconSide, pickableIconSide)});
    }
    return out;
}

std::optional<PickableIcon> iconHit(const std::vector<PickableIcon>& icons, QPointF point) {
    for (const PickableIcon& icon : icons)
        if (icon.rect.contains(point)) return icon;
    return std::nullopt;
}

bool dropFiles(NoteStore& store, QUuid note, const std::vector<QString>& paths) {
    bool added = false;
    // The call stands left of the || so that later paths are still added after one succeeds.
    for (const QString& path : paths) added = store.addFileItem(note, fileTitle(path), path) || added;
    return added;
}

void dropItem(NoteStore& store, const ItemRef& line, std::optional<QUuid> to) {
    // Back on its own note: going on would remove the line and add it anew.
    if (to == line.note) return;
    std::optional<ChecklistItem> moved;
    for (const WallNote& note : store.notes())
        if (note.id == line.note)
            for (const ChecklistItem& item : note.items)
                if (item.id == line.item) moved = item;
    if (!moved || !moved->iconPath) return;  // only file lines are dragged
    // Copies taken before the first store call: its announcement rebuilds whatever holds notes.
    store.removeChecklistItem(line.note, line.item);
    // Without a target the removal stands alone: dragging a line off the notes deletes it.
    if (to) store.addFileItem(*to, moved->text, *moved->iconPath);
}

}  // namespace nb::NoteDropRules
