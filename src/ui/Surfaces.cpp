/*
 * Draws the kit's surfaces and chips. paintFrame() makes the rounded fill and outline behind
 * cards, capsules, framed fields and chips, and their text or children are drawn over it; dividers
 * just fill a thin line. A chip holds an on look and an off look. Its size hint measures both,
 * while its painting uses the current one and goes through titleRect(), titleFont() and
 * shownTitle(), so the room measured for the title is also the room it is drawn in.
 */
#include "ui/Surfaces.h"

#include "ui/Symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nb::ui {

void paintFrame(QPainter& p, const QRectF& rect, const Frame& frame) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const bool outlined = frame.outline.isValid() && frame.outlineWidth > 0;
    // A stroke lies half on each side of its path. Moving the path in by half the width keeps it
    // inside rect: a 1 pixel outline moves in 0.5 and covers just the outermost pixels.
    const double inset = outlined ? frame.outlineWidth / 2 : 0;
    const QRectF r = rect.adjusted(inset, inset, -inset, -inset);
    // At most half the shorter side, so an oversized radius gives round ends: a 100x24 rect with a
    // 1 pixel outline leaves 99x23, hence at most 11.5.
    const double radius = std::min(frame.radius, std::min(r.width(), r.height()) / 2);
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    // An invalid colour means no fill, which plainLooks() relies on.
    if (frame.fill.isValid()) p.fillPath(path, frame.fill);
    if (outlined) {
        p.setPen(QPen(frame.outline, frame.outlineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    p.restore();
}

Card::Card(QWidget* parent, int padding, int spacing) : QWidget(parent), column_(new QVBoxLayout(this)) {
    column_->setContentsMargins(padding, padding, padding, padding);
    column_->setSpacing(spacing);
}

Frame Card::standard() { return Frame{white(0.05), palette::separator, 12, 1}; }

void Card::setFrame(const Frame& frame) {
    frame_ = frame;
    update();
}

void Card::paintEvent(QPaintEvent*) {
    QPainter p(this);
    paintFrame(p, rect(), frame_);
}

Capsule::Capsule(const QString& text, const TextStyle& style, const QColor& textColour, const Frame& frame,
                 const QMargins& padding, QWidget* parent)
    : QLabel(parent), frame_(frame) {
    // Keeps markup in the text literal; QLabel would otherwise guess the format.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(style.font());
    setContentsMargins(padding);
    setAlignment(Qt::AlignCenter);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setTextColour(textColour);
}

void Capsule::setFrame(const Frame& frame) {
    frame_ = frame;
    update();
}

// The ui:: is needed: inside the class, the member's name hides the free function.
void Capsule::setTextColour(const QColor& colour) { ui::setTextColour(this, colour); }

void Capsule::paintEvent(QPaintEvent* event) {
    {
        // The inner scope ends this painter before QLabel opens its own, since a widget takes one
        // active painter at a time.
        QPainter p(this);
        paintFrame(p, rect(), frame_);
    }
    QLabel::paintEvent(event);
}

FramedField::FramedField(const QString& placeholder, QWidget* parent) : QLineEdit(parent) {
    setPlaceholderText(placeholder);
    // Turns off the line edit's own frame; paintEvent() draws one instead.
    setFrame(false);
    setFont(text::body.font());
    setTextMargins(10, 7, 10, 7);
    QPalette p = palette();
    // The base class paints after the frame, so an opaque base would cover it.
    p.setColor(QPalette::Base, Qt::transparent);
    p.setColor(QPalette::Text, white(0.92));
    p.setColor(QPalette::PlaceholderText, palette::tertiary);
    setPalette(p);
}

void FramedField::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        paintFrame(p, rect(), Frame{white(0.05), withAlpha(palette::goldDim, 0.22), 7, 1});
    }
    QLineEdit::paintEvent(event);
}

// The scroll area takes ownership of content, but is itself returned without a parent, so the
// caller must give it one or delete it.
QScrollArea* verticalScroll(QWidget* content) {
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Content follows the viewport's width, which matters as there is no horizontal bar to reach
    // an overhang.
    scroll->setWidgetResizable(true);
    // A bar that is always there keeps the content's width the same when it grows past the
    // viewport's height.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(content);
    return scroll;
}

Divider::Divider(Qt::Orientation orientation, QWidget* parent) : QWidget(parent) {
    if (orientation == Qt::Horizontal) {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    }
}

void Divider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette::separator);
}

Chip::Chip(const QString& title, const QString& symbol, const TextStyle& style, QWidget* parent)
    : QAbstractButton(parent), style_(style) {
    setTitle(title);
    setSymbol(symbol);
    std::tie(on_, off_) = accentLooks();
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The first look of the pair is for a selected chip, the second for an unselected one.
std::pair<ChipLook, ChipLook> Chip::accentLooks(const QColor& accent) {
    return {ChipLook{Frame{accent, accent, 8, 1}, Qt::white, QFont::DemiBold},
            ChipLook{Frame{white(0.05), white(0.25), 8, 1}, palette::primary, QFont::DemiBold}};
}

std::pair<ChipLook, ChipLook> Chip::goldLooks() {
    return {ChipLook{Frame{withAlpha(palette::gold, 0.18), withAlpha(palette::gold, 0.6), capsule, 1}, palette::gold,
                     QFont::DemiBold},
            ChipLook{Frame{white(0.05), white(0.12), capsule, 1}, white(0.75), QFont::Normal}};
}

// Both looks are the same and have no valid frame colours, so selecting such a chip changes
// nothing visible.
std::pair<ChipLook, ChipLook> Chip::plainLooks(const QColor& text) {
    const ChipLook plain{Frame{QColor(), QColor(), 6, 1}, text, QFont::Normal};
    return {plain, plain};
}

void Chip::setTitle(const QString& title) {
    // Kept apart from QAbstractButton's text, which would read an '&' as a shortcut.
    title_ = title;
    // The button's own text stays empty, so widgetTree() falls back on this name to list the chip.
    setAccessibleName(title);
    updateGeometry();
    update();
}

void Chip::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    updateGeometry();  // the weight may differ between the looks
    update();
}

void Chip::setLooks(const ChipLook& on, const ChipLook& off) {
    on_ = on;
    off_ = off;
    updateGeometry();
    update();
}

void Chip::setPadding(const QMargins& padding) {
    padding_ = padding;
    updateGeometry();
}

void Chip::setSymbol(const QString& name) {
    // An invalid QVariant removes the dynamic property, so the isValid() tests in sizeHint() and
    // titleRect() stop reserving room for a symbol.
    setProperty(symbolProperty, name.isEmpty() ? QVariant() : QVariant(name));
    updateGeometry();
    update();
}

QFont Chip::fontFor(const ChipLook& look) const { return style_.weighted(look.weight).font(); }

namespace {
constexpr int symbolGap = 6;
}

QSize Chip::sizeHint() const {
    // As wide as the wider look, so lighting a chip never moves its neighbours.
    int textWidth = 0;
    int lineHeight = 0;
    for (const ChipLook* l : {&on_, &off_}) {
        // Fractional advances, rounded up: a high pixel ratio draws text a little wider than whole pixels say.
        const QFontMetricsF m(fontFor(*l));
        textWidth = std::max(textWidth, int(std::ceil(m.horizontalAdvance(title_))) + 1);
        lineHeight = std::max(lineHeight, int(std::ceil(m.height())));
    }
    const bool hasSymbol = property(symbolProperty).isValid();
    // The symbol is a square of the text's pixel size: at 13 pixels it takes 19 with a title, 13
    // alone.
    const int symbolWidth = hasSymbol ? style_.pixelSize() + (title_.isEmpty() ? 0 : symbolGap) : 0;
    return {padding_.left() + symbolWidth + textWidth + padding_.right(), padding_.top() + lineHeight + padding_.bottom()};
}

QSize Chip::minimumSizeHint() const {
    const QSize hint = sizeHint();
    // Lets a layout squeeze the title to about three text sizes, but asks no more than the hint.
    // With 20 pixels of side padding and 12 pixel text that is 56: a hint of 90 gives 56, a hint
    // of 40 stays 40.
    return {std::min(hint.width(), padding_.left() + padding_.right() + style_.pixelSize() * 3), hint.height()};
}

void Chip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const ChipLook& l = look();
    // A copy, so dimming a disabled chip leaves the stored look as it was.
    Frame frame = l.frame;
    if (!isEnabled()) {
        frame.fill = withAlpha(frame.fill, frame.fill.alphaF() * 0.5);
        frame.outline = withAlpha(frame.outline, frame.outline.alphaF() * 0.5);
    }
    paintFrame(p, rect(), frame);
    const QColor ink = isEnabled() ? l.text : withAlpha(l.text, 0.35);
    const QRect content = rect().marginsRemoved(padding_);
    const QString symbol = property(symbolProperty).toString();
    if (!symbol.isEmpty()) {
        const int side = style_.pixelSize();
        // QRect::center() is a whole pixel, so half is added: content 21 high from 0 has centre
        // 10, taken as 10.5, and a 13 pixel symbol starts at 4.
        symbols::paint(p, symbol, QRectF(content.left(), content.center().y() - side / 2.0 + 0.5, side, side), ink);
    }
    p.setFont(titleFont());
    p.setPen(ink);
    p.drawText(titleRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, shownTitle());
}

bool Chip::event(QEvent* event) {
    // An event the tip helper handles does not reach the button.
    return showWholeTextTip(this, event, title_, shownTitle()) || QAbstractButton::event(event);
}

QRect Chip::titleRect() const {
    QRect content = rect().marginsRemoved(padding_);
    if (property(symbolProperty).isValid()) content.setLeft(content.left() + style_.pixelSize() + symbolGap);
    return content;
}

void Chip::setSmallestTextScale(double scale) {
    // At 1 the title is never shrunk, only elided. The size hint ignores this scale and asks for
    // full-size text.
    smallestScale_ = std::clamp(scale, 0.5, 1.0);
    update();
}

QFont Chip::titleFont() const {
    QFont font = fontFor(look());
    const double needed = QFontMetricsF(font).horizontalAdvance(title_);
    const int room = titleRect().width();
    if (needed <= room || smallestScale_ >= 1) return font;
    // Shrinks just enough to fit, down to the smallest scale. A title 120 wide in 90 needs 0.75,
    // so 13 pixel text becomes 9 (9.75 rounded down); with a smallest scale of 0.8 it becomes 10
    // and shownTitle() elides the rest.
    const double scale = std::max(smallestScale_, room / needed);
    font.setPixelSize(std::max(1, int(std::floor(font.pixelSize() * scale))));
    return font;
}

QString Chip::shownTitle() const {
    // Elides after any shrinking. A result that differs from title_ makes widgetTree() mark the
    // chip as cut.
    return QFontMetrics(titleFont()).elidedText(title_, Qt::ElideRight, titleRect().width());
}

}  // namespace nb::ui
