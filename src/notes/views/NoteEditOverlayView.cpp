#include "notes/views/NoteEditOverlayView.h"

#include "notes/DesktopModes.h"
#include "notes/NoteLayout.h"
#include "notes/NoteStore.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteTextEditor.h"
#include "platform/FileNameText.h"
#include "platform/Notifications.h"
#include "platform/X11Desktop.h"
#include "platform/X11InputCover.h"
#include "ui/HintPill.h"
#include "ui/ScreenSpace.h"

#include <QApplication>
#include <QBitmap>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QStyleHints>
#include <QWindow>

#include <algorithm>

namespace nb {
namespace {

constexpr double outlineRadius = 12;
constexpr double outlineWidth = 1.5;
constexpr double dropTargetGrowth = 8;
constexpr double dropTargetWidth = 3;
constexpr double dragImageSide = 48;

const WallNote* findNote(const NoteStore& store, QUuid id) {
    for (const WallNote& note : store.notes())
        if (note.id == id) return &note;
    return nullptr;
}

// The picture under the pointer while a file is dragged: its icon, and its title in a dark pill
// just below it.
QPixmap dragImage(const QImage& icon, const QString& title) {
    QFont font;
    font.setPixelSize(11);
    font.setWeight(QFont::DemiBold);
    const QFontMetricsF metrics(font);
    const double tw = metrics.horizontalAdvance(title);
    const double th = metrics.height();
    const QSizeF size(std::max(dragImageSide, tw + 10), dragImageSide + 7 + th);
    QPixmap pixmap(size.toSize());
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double cx = size.width() / 2;
    p.setOpacity(0.85);
    p.drawImage(QRectF(cx - dragImageSide / 2, 0, dragImageSide, dragImageSide), icon);
    p.setOpacity(1);
    const QRectF pill(cx - tw / 2 - 5, dragImageSide + 3, tw + 10, th + 4);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 153));
    p.drawRoundedRect(pill, 5, 5);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(pill.topLeft() + QPointF(5, 2 + metrics.ascent()), title);
    return pixmap;
}

// A file drop only ever refers to the file: the source is never told to move it.
std::optional<Qt::DropAction> fileDropAction(Qt::DropActions offered) {
    if (offered & Qt::LinkAction) return Qt::LinkAction;
    if (offered & Qt::CopyAction) return Qt::CopyAction;
    return std::nullopt;
}

}  // namespace

NoteEditOverlayView::NoteEditOverlayView(NoteStore& store, DesktopModes& modes, DesktopFiles& files,
                                         NotificationHub& hub, QWidget* parent)
    : QWidget(parent),
      store_(store),
      modes_(modes),
      files_(files),
      hub_(hub),
      editor_(new NoteTextEditor(this)),
      translucent_(x11::compositorRunning()),
      seeThrough_(translucent_) {
    if (translucent_) setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    connect(editor_, &NoteTextEditor::finished, this, &NoteEditOverlayView::commitEditing);
    tickTimer_.setSingleShot(true);
    connect(&tickTimer_, &QTimer::timeout, this, &NoteEditOverlayView::tickNow);
    noticeTimer_.setSingleShot(true);
    connect(&noticeTimer_, &QTimer::timeout, this, [this] { showNotice({}); });
    reload();
}

NoteEditOverlayView::~NoteEditOverlayView() {
    // The editor loses its focus as it goes; by then there is no overlay left to commit to.
    disconnect(editor_, nullptr, this, nullptr);
}

// ---- Labels ---------------------------------------------------------------------------------------------

void NoteEditOverlayView::setScreenGeometry(const QRect& screen) {
    screen_ = screen;
    screenMoved();
}

QRectF NoteEditOverlayView::screenArea() const { return ui::ScreenSpace::of(*this, screen_).area; }

QPointF NoteEditOverlayView::yUp(QPointF widgetPoint) const {
    return ui::ScreenSpace::of(*this, screen_).yUp(widgetPoint);
}

void NoteEditOverlayView::reload() {
    if (editing_) return;
    refreshDesktopIcons();
    entries_.clear();
    for (const WallNote& note : store_.notes()) {
        if (!NoteEditRules::showsLabel(note)) continue;
        NoteLabel label(note, files_);
        label.setReminderBorder(note.reminderDue);
        entries_.push_back({note.id, std::move(label), QPointF()});
    }
    layoutNotes();
    changed();
}

void NoteEditOverlayView::layoutNotes() {
    if (editing_) return;
    std::vector<NoteLayout::Label> sized;
    std::vector<Entry*> placed;
    for (Entry& e : entries_) {
        if (const WallNote* note = findNote(store_, e.id)) {
            sized.push_back({note, e.label.size()});
            placed.push_back(&e);
        }
    }
    const auto origins = NoteLayout::origins(sized, viewSize());
    if (!origins) return;
    for (std::size_t i = 0; i < placed.size(); ++i) placed[i]->origin = (*origins)[i];
}

std::vector<QUuid> NoteEditOverlayView::shownNotes() const {
    std::vector<QUuid> ids;
    for (const Entry& e : entries_) ids.push_back(e.id);
    return ids;
}

std::vector<QRectF> NoteEditOverlayView::labelFrames() const {
    std::vector<QRectF> frames;
    for (const Entry& e : entries_) frames.push_back(widgetFrame(e));
    return frames;
}

const NoteEditOverlayView::Entry* NoteEditOverlayView::entry(QUuid id) const {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    return it == entries_.end() ? nullptr : &*it;
}

QRectF NoteEditOverlayView::drawnFrameYUp(const Entry& e) const {
    return NoteEditRules::drawnFrame(e.origin, e.label.size());
}

QRectF NoteEditOverlayView::widgetFrame(const Entry& e) const {
    const QRectF f = drawnFrameYUp(e);
    const QRectF s = screenArea();
    return {QPointF(s.left() + f.x(), s.top() + s.height() - f.y() - f.height()), f.size()};
}

std::optional<QUuid> NoteEditOverlayView::hit(QPointF yUpPoint) const {
    std::vector<QRectF> frames;
    for (const Entry& e : entries_) frames.push_back(drawnFrameYUp(e));
    const std::optional<std::size_t> index = NoteEditRules::hit(frames, yUpPoint);
    if (!index) return std::nullopt;
    return entries_[*index].id;
}

// ---- Text editing -----------------------------------------------------------------------------------

void NoteEditOverlayView::beginEditing(QUuid id) {
    const WallNote* note = findNote(store_, id);
    const Entry* e = entry(id);
    if (!note || !e) return;
    if (editing_) commitEditing();  // the commit reloads: look the label up again
    note = findNote(store_, id);
    e = entry(id);
    if (!note || !e) return;
    editing_ = id;
    if (QWidget* w = window()) w->activateWindow();
    editor_->open(note->text, NoteStyle::font(*note), widgetFrame(*e).toAlignedRect());
    changed();
}

void NoteEditOverlayView::commitEditing() {
    if (!editing_) return;
    const QUuid id = *std::exchange(editing_, std::nullopt);
    const QString text = editor_->toPlainText();
    editor_->close();
    setFocus(Qt::OtherFocusReason);
    // The store trims the text and removes a plain note left empty; its announcement reloads.
    if (entry(id)) store_.setNoteText(id, text);
    reload();
}

// ---- Pointer and keys -------------------------------------------------------------------------------

void NoteEditOverlayView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        commitEditing();
        openMenu(event->position());
        return;
    }
    if (event->button() == Qt::LeftButton) return press(event, 1);
    QWidget::mousePressEvent(event);
}

void NoteEditOverlayView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) return press(event, 2);
    mousePressEvent(event);
}

void NoteEditOverlayView::press(QMouseEvent* event, int clickCount) {
    // The first click of a double-click ticks nothing; a click elsewhere first gives the waiting tick.
    if (clickCount == 2) cancelTick();
    else tickNow();
    const QPointF p = yUp(event->position());
    if (editing_) {
        const Entry* e = entry(*editing_);
        if (e && !drawnFrameYUp(*e).contains(p)) commitEditing();
    }
    if (QWidget* w = window()) w->activateWindow();  // the keys (Escape) come here from now on
    const std::optional<QUuid> h = hit(p);
    if (!h) return pickUpDesktopFile(event->position());
    if (clickCount == 2) return beginEditing(*h);

    const Entry* e = entry(*h);
    const QPointF offset = p - drawnFrameYUp(*e).topLeft();
    const WallNote* note = findNote(store_, *h);
    if (note && note->isChecklist) {
        if (const std::optional<int> row = NoteStyle::checklistIndex(*note, e->label.size().height(), offset.y())) {
            // A file line whose icon is known may be dragged out: it ticks at the release, if not dragged.
            const ChecklistItem& item = note->items.at(std::size_t(*row));
            if (item.iconPath && files_.icon(*item.iconPath)) {
                itemPress_ = ItemPress{{*h, item.id}, event->position()};
                return;
            }
            tickLater({*h, item.id});
            return;
        }
    }
    dragging_ = Drag{*h, p - e->origin};
    didDrag_ = false;
}

void NoteEditOverlayView::mouseMoveEvent(QMouseEvent* event) {
    if (iconDrag_ && (event->buttons() & Qt::LeftButton)) return dragDesktopFile(event->position());
    if (itemPress_ && (event->buttons() & Qt::LeftButton)) {
        if ((event->position() - itemPress_->at).manhattanLength() >= QApplication::startDragDistance())
            startItemDrag();
        return;
    }
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) return QWidget::mouseMoveEvent(event);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == dragging_->id; });
    if (it == entries_.end()) return;
    didDrag_ = true;
    it->origin = NoteEditRules::dragOrigin(yUp(event->position()), dragging_->grab, it->label.size(), viewSize());
    changed();
}

void NoteEditOverlayView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && iconDrag_) return dropDesktopFile(event->position());
    if (event->button() == Qt::LeftButton && itemPress_) {
        tickLater(std::exchange(itemPress_, std::nullopt)->line);
        return;
    }
    if (event->button() != Qt::LeftButton || !dragging_) return QWidget::mouseReleaseEvent(event);
    const Drag drag = *std::exchange(dragging_, std::nullopt);
    const Entry* e = entry(drag.id);
    if (!didDrag_ || !e) return;
    const QPointF centre = NoteEditRules::storedCentre(drawnFrameYUp(*e), viewSize());
    store_.moveNote(drag.id, centre.x(), centre.y());
}

// A click on a line ticks it once the double-click interval has passed without a second click:
// a double-click rewrites the note and ticks nothing.
void NoteEditOverlayView::tickLater(NoteDropRules::ItemRef line) {
    pendingTick_ = line;
    tickTimer_.start(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void NoteEditOverlayView::tickNow() {
    tickTimer_.stop();
    if (const std::optional<NoteDropRules::ItemRef> line = std::exchange(pendingTick_, std::nullopt))
        store_.toggleChecklistItem(line->note, line->item);
}

void NoteEditOverlayView::cancelTick() {
    tickTimer_.stop();
    pendingTick_.reset();
}

void NoteEditOverlayView::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Escape) return QWidget::keyPressEvent(event);
    if (editing_)
        commitEditing();
    else
        modes_.setNoteEditModeOn(false);
}

void NoteEditOverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    screenMoved();
}

void NoteEditOverlayView::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    screenMoved();
}

// The window or its screen moved: the labels keep their places on the screen.
void NoteEditOverlayView::screenMoved() {
    layoutNotes();
    changed();
}

// ---- Files dragged in and out -----------------------------------------------------------------------

void NoteEditOverlayView::startItemDrag() {
    const NoteDropRules::ItemRef line = std::exchange(itemPress_, std::nullopt)->line;
    const WallNote* note = findNote(store_, line.note);
    if (!note) return;
    auto item = std::find_if(note->items.begin(), note->items.end(),
                             [&](const ChecklistItem& i) { return i.id == line.item; });
    if (item == note->items.end() || !item->iconPath) return;
    const std::optional<QImage> icon = files_.icon(*item->iconPath);
    if (!icon) return;

    auto* mime = new QMimeData;
    mime->setData(NoteDropRules::itemMimeType, NoteDropRules::encode(line));
    auto* drag = new QDrag(this);
    drag->setMimeData(mime);
    const QPixmap image = dragImage(*icon, item->text);
    drag->setPixmap(image);
    drag->setHotSpot(QPoint(image.width() / 2, int(dragImageSide / 2)));
    itemDragOut_ = line;
    changed();
    // The drop, on any overlay, reloads them all inside the drag; hold nothing of the note across it.
    QPointer<NoteEditOverlayView> self(this);
    const Qt::DropAction taken = drag->exec(Qt::MoveAction);
    if (!self) return;
    itemDragOut_.reset();
    // Taken by no overlay. Without a compositing manager an overlay hears of the pointer over its empty
    // space through its input cover, by way of the X server, so a flick released there can end the drag
    // before the overlay knows it left the note: Qt then drops the line on nothing. Released (Escape
    // leaves the button held) on an overlay with no window above it, the line is that overlay's drop,
    // where the pointer is; cancelled, or released over another window, it stays.
    const std::optional<x11::PointerState> pointer = x11::pointerState();
    if (taken == Qt::IgnoreAction && pointer && !pointer->firstButtonHeld)
        if (NoteEditOverlayView* overlay = overlayUnderPointer(pointer->at))
            overlay->dropLine(line, overlay->mapFromGlobal(pointer->at));
    if (self) changed();
}

void NoteEditOverlayView::dropLine(const NoteDropRules::ItemRef& line, QPointF widgetPoint) {
    NoteDropRules::dropItem(store_, line, hit(yUp(widgetPoint)));
    reload();
}

NoteEditOverlayView* NoteEditOverlayView::overlayUnderPointer(QPoint global) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* overlay = qobject_cast<NoteEditOverlayView*>(w); overlay && overlay->holdsPointerAt(global))
            return overlay;
    return nullptr;
}

bool NoteEditOverlayView::holdsPointerAt(QPoint global) const {
    if (!isVisible() || !geometry().contains(global) || !windowHandle()) return false;
    const std::uint32_t top = x11::topLevelAt(global);
    if (top == 0) return false;
    if (cover_ && top == cover_->coverWindow()) return true;
    const std::vector<std::uint32_t> frames = x11::framesOf(std::uint32_t(winId()));
    return !frames.empty() && top == frames.back();
}

void NoteEditOverlayView::dragEnterEvent(QDragEnterEvent* event) {
    filesOver_ = !event->mimeData()->hasFormat(NoteDropRules::itemMimeType);
    // Entered whenever it holds something a note may take, so the moves arrive; each says whether here.
    if (acceptDrag(event)) event->accept();
}

void NoteEditOverlayView::dragMoveEvent(QDragMoveEvent* event) { acceptDrag(event); }

void NoteEditOverlayView::dragLeaveEvent(QDragLeaveEvent* event) {
    endDragOver();
    event->accept();
}

// Accepts what a drop at the event's point would take, and highlights the note it would go to.
// True when the drag holds something a note may take, wherever it is.
bool NoteEditOverlayView::acceptDrag(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    const QPointF p = yUp(event->position());
    std::vector<QRectF> frames;
    for (const Entry& e : entries_) frames.push_back(drawnFrameYUp(e));
    dropTargetId_.reset();
    if (const auto line = NoteDropRules::decodeItem(mime->data(NoteDropRules::itemMimeType))) {
        dropTargetId_ = NoteDropRules::target(shownNotes(), frames, p, line->note);
        event->setDropAction(Qt::MoveAction);  // anywhere: empty space takes the line out of its note
        event->accept();
        changed();
        return true;
    }
    const std::optional<Qt::DropAction> action = fileDropAction(event->possibleActions());
    const bool takes = action && !NoteDropRules::desktopFiles(mime->urls(), files_.desktopFolder()).empty();
    if (takes) dropTargetId_ = NoteDropRules::target(shownNotes(), frames, p);
    if (takes) event->setDropAction(*action);
    if (dropTargetId_)
        event->accept();
    else
        event->ignore();
    changed();
    return takes;
}

void NoteEditOverlayView::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    endDragOver();
    if (const auto line = NoteDropRules::decodeItem(mime->data(NoteDropRules::itemMimeType))) {
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return dropLine(*line, event->position());
    }
    const std::optional<Qt::DropAction> action = fileDropAction(event->possibleActions());
    const std::vector<QString> paths = NoteDropRules::desktopFiles(mime->urls(), files_.desktopFolder());
    const std::optional<QUuid> h = hit(yUp(event->position()));
    if (!action || !h || paths.empty()) return event->ignore();
    event->setDropAction(*action);
    event->accept();
    NoteDropRules::dropFiles(store_, *h, paths);
    reload();
}

void NoteEditOverlayView::endDragOver() {
    filesOver_ = false;
    dropTargetId_.reset();
    changed();
}

QString NoteEditOverlayView::bannerText() const {
    if (!notice_.isEmpty()) return notice_;
    if (itemDragOut_) return NoteDropRules::lineBanner;
    if (filesOver_ || iconDrag_) return NoteDropRules::fileBanner;
    return NoteEditRules::banner;
}

void NoteEditOverlayView::showNotice(const QString& text) {
    notice_ = text;
    if (!text.isEmpty()) noticeTimer_.start(NoteEditRules::noticeMilliseconds);
    changed();
}

// ---- Desktop files picked up from their icons --------------------------------------------------------

void NoteEditOverlayView::setDesktopIcons(std::vector<NoteDropRules::DesktopIconSpot> icons) {
    trackedIcons_ = std::move(icons);
    refreshDesktopIcons();
}

void NoteEditOverlayView::refreshDesktopIcons() {
    desktopIcons_ = NoteDropRules::pickableIcons(trackedIcons_, files_.byDisplayName());
}

std::optional<NoteDropRules::PickableIcon> NoteEditOverlayView::iconHit(QPointF yUpPoint) const {
    return NoteDropRules::iconHit(desktopIcons_, yUpPoint);
}

// A press outside every note: on a Desktop file's icon it picks the file up, and the banner says
// where to drop it at once.
void NoteEditOverlayView::pickUpDesktopFile(QPointF widgetPoint) {
    refreshDesktopIcons();
    const std::optional<NoteDropRules::PickableIcon> icon = iconHit(yUp(widgetPoint));
    if (!icon) return;
    const std::optional<QImage> image = files_.icon(icon->path);
    if (!image) return;
    const QPixmap picture = dragImage(*image, shownFileName(icon->title));
    const QRegion shape(QBitmap::fromImage(picture.toImage().createAlphaMask()));
    iconDrag_ = IconDrag{icon->title, icon->path, picture, shape, widgetPoint};
    didDrag_ = false;
    changed();
}

void NoteEditOverlayView::dragDesktopFile(QPointF widgetPoint) {
    iconDrag_->point = widgetPoint;
    didDrag_ = true;
    dropTargetId_ = hit(yUp(widgetPoint));
    changed();
}

void NoteEditOverlayView::dropDesktopFile(QPointF widgetPoint) {
    const IconDrag drag = *std::exchange(iconDrag_, std::nullopt);
    dropTargetId_.reset();
    const std::optional<QUuid> h = didDrag_ ? hit(yUp(widgetPoint)) : std::nullopt;
    // The store's announcement reloads this overlay inside the call.
    if (h) store_.addFileItem(*h, drag.title, drag.path);
    changed();
}

QRectF NoteEditOverlayView::iconDragRect() const {
    if (!iconDrag_ || !didDrag_) return {};
    const QSizeF size = iconDrag_->picture.deviceIndependentSize();
    return {iconDrag_->point - QPointF(size.width() / 2, dragImageSide / 2), size};
}

// ---- Context menu -----------------------------------------------------------------------------------

void NoteEditOverlayView::openMenu(QPointF widgetPoint) {
    const QPointF p = yUp(widgetPoint);
    std::vector<NoteEditRules::MenuItem> items;
    if (const std::optional<QUuid> h = hit(p)) {
        contextNoteId_ = *h;
        items = NoteEditRules::noteMenu(findNote(store_, *h));
    } else {
        lastRightClick_ = p;
        items = NoteEditRules::emptySpaceMenu();
    }
    if (menu_) menu_->deleteLater();
    menu_ = new QMenu(this);
    menu_->setAttribute(Qt::WA_DeleteOnClose);
    for (const NoteEditRules::MenuItem& item : items) {
        if (item.action == NoteEditRules::MenuAction::separator) {
            menu_->addSeparator();
            continue;
        }
        const NoteEditRules::MenuAction action = item.action;
        // Run after the menu has closed: an action may end the mode, and this overlay with it.
        menu_->addAction(NoteEditRules::menuText(item.title), this, [this, action] { act(action); },
                         Qt::QueuedConnection);
    }
    menu_->popup(mapToGlobal(widgetPoint.toPoint()));
}

void NoteEditOverlayView::act(NoteEditRules::MenuAction action) {
    using NoteEditRules::MenuAction;
    switch (action) {
    case MenuAction::addNoteHere:
        if (lastRightClick_ &&
            !store_.addNote(lastRightClick_->x() / viewSize().width(), lastRightClick_->y() / viewSize().height()))
            showNotice(NoteStore::fullNotice);
        break;
    case MenuAction::routeToNotesStudio:
        hub_.post(notify::openNotesStudio);
        break;
    case MenuAction::editContextNote:
        if (contextNoteId_) beginEditing(*contextNoteId_);
        break;
    case MenuAction::deleteContextNote:
        if (contextNoteId_) store_.deleteNote(*contextNoteId_);
        break;
    case MenuAction::dismissContextReminder:
        if (contextNoteId_) store_.dismissReminder(*contextNoteId_);
        break;
    case MenuAction::doneEditing:
        commitEditing();
        modes_.setNoteEditModeOn(false);
        break;
    case MenuAction::separator:
        break;
    }
}

// ---- Drawing and shape ------------------------------------------------------------------------------

QRectF NoteEditOverlayView::bannerRect() const { return ui::hintPill::rect(bannerText(), screenArea()); }

void NoteEditOverlayView::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    if (isWindow()) {  // a window starts from nothing; inside another widget it draws over it
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(event->rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    p.setRenderHint(QPainter::Antialiasing);

    QColor dashes = accent();
    dashes.setAlphaF(0.85f);
    QPen pen(dashes, outlineWidth);
    pen.setDashPattern({5 / outlineWidth, 4 / outlineWidth});  // in points: 5 drawn, 4 gap
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (const Entry& e : entries_)
        if (e.id != dropTargetId_) p.drawPath(outline(e));
    if (const Entry* target = dropTargetId_ ? entry(*dropTargetId_) : nullptr) {
        QColor faint = accent();
        faint.setAlphaF(0.16f);
        p.setPen(QPen(accent(), dropTargetWidth));
        p.setBrush(faint);
        const double g = dropTargetGrowth;
        p.drawRoundedRect(widgetFrame(*target).adjusted(-g, -g, g, g), outlineRadius, outlineRadius);
    }

    if (const QRectF picture = iconDragRect(); !picture.isEmpty())
        p.drawPixmap(picture.topLeft(), iconDrag_->picture);

    ui::hintPill::paint(p, bannerRect(), bannerText());

    // The labels lie above the outlines and the banner, later notes above earlier ones.
    for (const Entry& e : entries_)
        if (e.id != editing_) e.label.paint(p, widgetFrame(e).topLeft());
}

QPainterPath NoteEditOverlayView::outline(const Entry& e) const {
    const double g = NoteEditRules::outlineGrowth;
    QPainterPath path;
    path.addRoundedRect(widgetFrame(e).adjusted(-g, -g, g, g), outlineRadius, outlineRadius);
    return path;
}

void NoteEditOverlayView::changed() {
    update();
    if (seeThrough_ || !windowHandle()) return;
    // Without a compositor the window is cut to what it draws: the labels, their dashed outlines
    // (not the gap between, which would show black) and the banner, and an open editor. The mouse
    // is taken over the whole reach of every label.
    QRegion seen = x11::regionOf(ui::hintPill::outline(bannerRect()));
    QRegion input = seen;
    QPainterPathStroker stroker;
    stroker.setWidth(outlineWidth);
    const double reach = NoteEditRules::hitSlop;
    for (const Entry& e : entries_) {
        const QRectF frame = widgetFrame(e);
        seen += frame.toAlignedRect();
        seen += x11::regionOf(stroker.createStroke(outline(e)));
        input += frame.adjusted(-reach, -reach, reach, reach).toAlignedRect();
    }
    if (const Entry* target = dropTargetId_ ? entry(*dropTargetId_) : nullptr) {
        // The highlight's rounded rectangle with its whole line: its corners outside would show black.
        const double g = dropTargetGrowth + dropTargetWidth / 2;
        QPainterPath highlight;
        highlight.addRoundedRect(widgetFrame(*target).adjusted(-g, -g, g, g), outlineRadius, outlineRadius);
        seen += x11::regionOf(highlight);
    }
    if (editor_->isOpen()) seen += editor_->geometry();
    if (const QRectF picture = iconDragRect(); !picture.isEmpty())
        seen += iconDrag_->shape.translated(picture.topLeft().toPoint());
    x11::shapeWindow(windowHandle(), seen, input);
}

void NoteEditOverlayView::coverWholeWindow() {
    cover_ = std::make_unique<x11::InputCover>(windowHandle(), [this](bool compositing) {
        seeThrough_ = translucent_ && compositing;
        if (seeThrough_) x11::shapeWindow(windowHandle(), rect());  // whole again
        changed();
    });
}

std::unique_ptr<NoteEditOverlayView> openNoteEditOverlay(const QRect& screenGeometry, NoteStore& store,
                                                         DesktopModes& modes, DesktopFiles& files,
                                                         NotificationHub& hub) {
    auto view = std::make_unique<NoteEditOverlayView>(store, modes, files, hub);
    view->setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    view->setAttribute(Qt::WA_ShowWithoutActivating);
    view->setWindowTitle(QStringLiteral("Nimbrelune note editor"));
    view->setGeometry(screenGeometry);
    view->setScreenGeometry(screenGeometry);
    view->winId();  // the X window exists from here, so its hints and shape go in before it is mapped
    x11::makeBelowOverlay(view->windowHandle());
    view->coverWholeWindow();
    view->reload();
    view->show();
    return view;
}

}  // namespace nb
