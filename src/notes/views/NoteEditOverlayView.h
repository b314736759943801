#pragma once
// The note edit overlay: a window over one screen, just above the desktop icons, while the note
// edit mode is on. It shows every note with content as its label (NoteStyle) inside a dashed
// outline, with a hint banner at the top, and turns the pointer and keys into store operations:
// a drag moves a note, a click on a checklist line ticks it (once the double-click interval has
// passed without a second click, so a double-click never ticks), a Desktop file dropped on a note
// becomes a line of it and a file line dragged out moves to another note or leaves, a double-click
// rewrites the text in place (NoteTextEditor), the context menu adds, edits, deletes and leaves,
// Escape leaves. The rules are NoteEditRules' and NoteDropRules'.
//
// The overlay owns no note data. Every store operation saves and announces itself at once, and the
// application reloads every overlay inside that call; so the labels are held by note id and looked
// up again after each store call, never kept by reference across one. While a text edit is open a
// reload does nothing, so nothing moves under the user's typing; the commit reloads.
//
// It takes every press on its screen, with or without a compositing manager. With one the window
// is translucent. Without one it is cut to the labels, their outlines, the banner, an open editor
// and a picked-up file: the desktop shows everywhere else, and an input-only cover under the window
// (x11::InputCover) hands it the presses there. A compositing manager that stops while the window
// is open leaves it cut the same way.

#include "notes/NoteDropRules.h"
#include "notes/NoteEditRules.h"
#include "notes/views/NoteStyle.h"
#include "ui/Palette.h"

#include <QColor>
#include <QPainterPath>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QTimer>
#include <QUuid>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QMenu;

namespace nb {

class DesktopModes;
class NoteStore;
class DesktopFiles;
class NotificationHub;
class NoteTextEditor;
namespace x11 {
class InputCover;
}

class NoteEditOverlayView : public QWidget {
    Q_OBJECT
public:
    static QColor accent() { return ui::palette::accent; }

    // "Notes & Fonts in Settings…" and its like post nimbreluneOpenNotesStudio on `hub`; leaving
    // switches `modes`' note edit mode off.
    NoteEditOverlayView(NoteStore& store, DesktopModes& modes, DesktopFiles& files, NotificationHub& hub,
                        QWidget* parent = nullptr);
    ~NoteEditOverlayView() override;

    // The screen the overlay stands for, in Qt's global space. The notes are placed by it wherever
    // the window manager puts the window (one may keep it below a panel, in the work area); without
    // one, by the widget itself.
    void setScreenGeometry(const QRect& screen);

    // Rebuilds the labels from the store; nothing while a text edit is open.
    void reload();

    // The notes with a label, in the store's order, and their frames as drawn (this widget's
    // coordinates, y down).
    std::vector<QUuid> shownNotes() const;
    std::vector<QRectF> labelFrames() const;
    // The note whose text is being edited.
    std::optional<QUuid> editingNote() const { return editing_; }

    // Text editing of the note's label (nothing for a note without one); the commit saves.
    void beginEditing(QUuid note);
    void commitEditing();

    // The icons of this overlay's screen as the icon tracker last read them (screen-local, y up).
    // A press on the icon of a Desktop file outside every note picks the file up; released on a
    // note, it becomes a line of it.
    void setDesktopIcons(std::vector<NoteDropRules::DesktopIconSpot> icons);

    // Once the widget is a window with its handle: from then on it takes every press over its
    // rectangle, drawn or not, and follows a compositing manager's coming and going.
    void coverWholeWindow();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    struct Entry {
        QUuid id;
        NoteLabel label;
        QPointF origin;  // y up, as the rules place it
    };
    struct Drag {
        QUuid id;
        QPointF grab;  // the pointer's offset from the label's origin, y up
    };

    // The screen's rectangle in this widget's coordinates: the space the notes are laid out in.
    QRectF screenArea() const;
    // A widget point in the screen's space, y up from its bottom-left corner.
    QPointF yUp(QPointF widgetPoint) const;
    QSizeF viewSize() const { return screenArea().size(); }
    void screenMoved();
    const Entry* entry(QUuid id) const;
    QRectF drawnFrameYUp(const Entry& e) const;
    QRectF widgetFrame(const Entry& e) const;
    std::optional<QUuid> hit(QPointF yUpPoint) const;
    void layoutNotes();
    void press(QMouseEvent* event, int clickCount);
    void tickLater(NoteDropRules::ItemRef line);
    void tickNow();
    void cancelTick();
    void openMenu(QPointF widgetPoint);
    void act(NoteEditRules::MenuAction action);
    QRectF bannerRect() const;
    // The dashed outline's rounded rectangle around a label.
    QPainterPath outline(const Entry& e) const;
    void changed();
    // File drags: a press on a file line, its drag out, and what is dragged over this overlay.
    void startItemDrag();
    // A file line released at the point: it moves to the note there, or leaves for empty space.
    void dropLine(const NoteDropRules::ItemRef& line, QPointF widgetPoint);
    // The overlay the pointer is on at a point of Qt's global space, with no other window above it there.
    static NoteEditOverlayView* overlayUnderPointer(QPoint global);
    bool holdsPointerAt(QPoint global) const;
    bool acceptDrag(QDropEvent* event);
    void endDragOver();
    QString bannerText() const;
    void showNotice(const QString& text);
    // Desktop files picked up from their icons.
    void refreshDesktopIcons();
    std::optional<NoteDropRules::PickableIcon> iconHit(QPointF yUpPoint) const;
    void pickUpDesktopFile(QPointF widgetPoint);
    void dragDesktopFile(QPointF widgetPoint);
    void dropDesktopFile(QPointF widgetPoint);
    QRectF iconDragRect() const;  // where the picked-up file's picture is drawn; empty before it moves

    NoteStore& store_;
    DesktopModes& modes_;
    DesktopFiles& files_;
    NotificationHub& hub_;
    std::vector<Entry> entries_;
    std::optional<Drag> dragging_;
    bool didDrag_ = false;
    struct ItemPress {
        NoteDropRules::ItemRef line;
        QPointF at;  // widget coordinates
    };
    std::optional<ItemPress> itemPress_;                 // a file line pressed, not yet dragged
    std::optional<NoteDropRules::ItemRef> itemDragOut_;  // a file line of this overlay being dragged
    std::optional<NoteDropRules::ItemRef> pendingTick_;  // a line clicked once, ticked when no second click comes
    QTimer tickTimer_;
    QString notice_;  // a refused action's message, shown in the banner for a while
    QTimer noticeTimer_;
    std::optional<QUuid> dropTargetId_;                  // the note a drag over this overlay would drop on
    bool filesOver_ = false;                             // Desktop files are being dragged over
    struct IconDrag {
        QString title;
        QString path;
        QPixmap picture;  // the file's icon with its title below
        QRegion shape;    // what of it is drawn, from its top-left
        QPointF point;    // the pointer, widget coordinates
    };
    std::vector<NoteDropRules::DesktopIconSpot> trackedIcons_;
    std::vector<NoteDropRules::PickableIcon> desktopIcons_;
    std::optional<IconDrag> iconDrag_;  // a Desktop file picked up from its icon
    std::optional<QUuid> editing_;
    std::optional<QUuid> contextNoteId_;
    std::optional<QPointF> lastRightClick_;  // y up
    NoteTextEditor* editor_;
    QPointer<QMenu> menu_;
    bool translucent_ = false;  // made with an alpha channel, for a compositing manager
    bool seeThrough_ = false;   // and one draws the window's transparency now
    std::optional<QRect> screen_;
    std::unique_ptr<x11::InputCover> cover_;
};

// Opens the overlay window over a screen (its geometry in Qt's space): above the desktop icons,
// below every other window, on every desktop. It closes when destroyed.
std::unique_ptr<NoteEditOverlayView> openNoteEditOverlay(const QRect& screenGeometry, NoteStore& store,
                                                         DesktopModes& modes, DesktopFiles& files,
                                                         NotificationHub& hub);

}  // namespace nb
