// The note edit overlay over a still of a scene: notes with their outlines and the banner, the
// menus of a right-click on empty space and on a note, the in-place editor open, and a Desktop
// file dragged over the checklist note.

#include "notes/CustomizationStores.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteEditOverlayView.h"
#include "notes/views/NoteTextEditor.h"
#include "ui/ScreenRegistry.h"

#include "SceneBackdrop.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QUrl>

namespace {

nb::WallNote note(const QString& text, double x, double y) {
    nb::WallNote n;
    n.text = text;
    n.posX = x;
    n.posY = y;
    return n;
}

std::vector<nb::WallNote> notes() {
    nb::WallNote list = note(QStringLiteral("Weekend"), 0.72, 0.62);
    list.isChecklist = true;
    list.items = {nb::ChecklistItem(QStringLiteral("Market & bakery"), true),
                  nb::ChecklistItem(QStringLiteral("Fix the bike"), false),
                  nb::ChecklistItem(QStringLiteral("Call Grandma"), false)};
    list.colorIndex = 2;
    nb::WallNote due = note(QStringLiteral("Dentist at 4"), 0.25, 0.3);
    due.reminderDue = true;
    due.colorIndex = 3;
    nb::WallNote big = note(QStringLiteral("Ship the release\nthen rest"), 0.3, 0.7);
    big.size = 2;
    big.colorIndex = 1;
    return {big, list, due};
}

struct NoteEditShot {
    nb::FixedClock clock;
    QTemporaryDir desktop;  // the Desktop folder the dragged file lies in
    std::unique_ptr<nb::CustomizationStores> stores;
    std::unique_ptr<nb::DesktopFiles> files;
    std::unique_ptr<SceneBackdrop> backdrop;
    nb::NoteEditOverlayView* overlay = nullptr;
};

void rightClick(nb::NoteEditOverlayView& overlay, QPointF at) {
    QMouseEvent press(QEvent::MouseButtonPress, at, overlay.mapToGlobal(at), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&overlay, &press);
}

// A file of the Desktop folder dragged from the file manager to the point, held there.
void dragFileOver(nb::NoteEditOverlayView& overlay, const QString& file, QPointF at) {
    QFile(file).open(QIODevice::WriteOnly);
    auto* mime = new QMimeData;  // the drag owns its data; here the overlay keeps it for the shot
    mime->setParent(&overlay);
    mime->setUrls({QUrl::fromLocalFile(file)});
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction | Qt::LinkAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&overlay, &move);
}

// A Desktop file picked up from its icon near the top-left corner and carried to the point, held there.
void carryIconTo(nb::NoteEditOverlayView& overlay, const QString& file, QPointF at) {
    QFile(file).open(QIODevice::WriteOnly);
    const QPointF icon(80, 120);
    overlay.setDesktopIcons({{QFileInfo(file).fileName(), {icon.x(), overlay.height() - icon.y()}}});
    auto send = [&overlay](QEvent::Type type, QPointF p) {
        QMouseEvent e(type, p, overlay.mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&overlay, &e);
    };
    send(QEvent::MouseButtonPress, icon);
    send(QEvent::MouseMove, at);
}

nb::ui::Shot build(const QString& state, nb::ui::ShotContext& context) {
    auto shot = std::make_shared<NoteEditShot>();
    shot->clock.set(context.clock.now());
    shot->stores = std::make_unique<nb::CustomizationStores>(context.defaults, shot->clock, context.hub);
    shot->files = std::make_unique<nb::DesktopFiles>(nb::DesktopFiles::Locations{shot->desktop.path(), QString()});
    shot->stores->notes.setNotes(notes());
    shot->stores->modes.setNoteEditModeOn(true);
    shot->backdrop = std::make_unique<SceneBackdrop>(context.size);
    shot->backdrop->resize(context.size);
    shot->overlay = new nb::NoteEditOverlayView(shot->stores->notes, shot->stores->modes, *shot->files, context.hub,
                                                shot->backdrop.get());
    shot->overlay->resize(context.size);
    shot->overlay->reload();  // laid out for its size: a hidden widget hears of its resize only when shown

    nb::ui::Shot out;
    out.owner = shot;
    out.widget = shot->backdrop.get();
    nb::NoteEditOverlayView& overlay = *shot->overlay;
    if (state == QLatin1String("menu") || state == QLatin1String("noteMenu")) {
        const QPointF at = state == QLatin1String("menu") ? QPointF(context.size.width() / 2.0, context.size.height() - 40)
                                                          : overlay.labelFrames().at(1).center();
        rightClick(overlay, at);
        if (auto* menu = overlay.findChild<QMenu*>()) {
            out.widget = menu;
            out.naturalSize = true;
        }
    } else if (state == QLatin1String("editing")) {
        overlay.beginEditing(shot->stores->notes.notes().front().id);
    } else if (state == QLatin1String("fileDrop")) {
        dragFileOver(overlay, QDir(shot->desktop.path()).filePath(QStringLiteral("Packing list.pdf")),
                     overlay.labelFrames().at(1).center());
    } else if (state == QLatin1String("iconPickUp")) {
        carryIconTo(overlay, QDir(shot->desktop.path()).filePath(QStringLiteral("Packing list.pdf")),
                    overlay.labelFrames().at(1).center());
    }
    return out;
}

const nb::ui::ScreenRegistration registration{
    {QStringLiteral("notes.editOverlay"),
     {QStringLiteral("notes"), QStringLiteral("menu"), QStringLiteral("noteMenu"), QStringLiteral("editing"),
      QStringLiteral("fileDrop"), QStringLiteral("iconPickUp")},
     build}};

}  // namespace
