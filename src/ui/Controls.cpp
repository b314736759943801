/*
 * Paints and drives the kit's own toggles, slider and segmented picker. In the slider and the
 * picker, setValue() changes the value quietly, while mouse and keys go through userSet() or
 * userPick(), which store the new value and then emit edited(). This split lets a control be bound
 * to a store without its own updates coming back as edits. The toggles leave their state and
 * signals to QAbstractButton and add only the drawing.
 */
#include "ui/Controls.h"

#include "ui/Surfaces.h"
#include "ui/Symbols.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace nb::ui {

namespace {
// Shared by sizeHint() and paintEvent(), which must agree or the label is cut off.
constexpr int labelGap = 7;
}

LabelledToggle::LabelledToggle(const QString& label, const TextStyle& style, QWidget* parent)
    : QAbstractButton(parent), label_(label) {
    setCheckable(true);
    // The label is painted, not a child widget, so assistive tools learn it from here.
    setAccessibleName(label);
    setFont(style.font());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LabelledToggle::sizeHint() const {
    const QFontMetrics m(font());
    const QSize indicator = indicatorSize();
    // A mini switch with a label 50 pixels wide asks for 24 + 7 + 50 + 1 = 82; without a label,
    // for the 24 of the indicator alone.
    const int labelWidth = label_.isEmpty() ? 0 : labelGap + m.horizontalAdvance(label_) + 1;
    return {indicator.width() + labelWidth, std::max(indicator.height(), m.height())};
}

// Lays out both kinds of toggle: the indicator at the left, centred vertically, then the label. A
// subclass paints only inside the box it is handed, which must match its indicatorSize().
void LabelledToggle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QSize indicator = indicatorSize();
    paintIndicator(p, QRectF(0, (height() - indicator.height()) / 2.0, indicator.width(), indicator.height()));
    if (!label_.isEmpty()) {
        p.setPen(isEnabled() ? palette::primary : palette::tertiary);
        p.drawText(rect().adjusted(indicator.width() + labelGap, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                   label_);
    }
}

Switch::Switch(const QString& label, Size size, QWidget* parent)
    : LabelledToggle(label, size == Size::Mini ? text::caption : text::body, parent), size_(size) {}

void Switch::setAccent(const QColor& accent) {
    accent_ = accent;
    update();
}

QSize Switch::indicatorSize() const { return size_ == Size::Mini ? QSize(24, 14) : QSize(32, 18); }

// The knob keeps 2 pixels from the track on every side. In a 32 × 18 box the track is 31 × 17 and
// the knob 13 wide; its left edge is at 2.5 when off and at 31.5 - 2 - 13 = 16.5 when on.
void Switch::paintIndicator(QPainter& p, const QRectF& box) {
    const QRectF track = box.adjusted(0.5, 0.5, -0.5, -0.5);
    const double fade = isEnabled() ? 1.0 : 0.4;
    paintFrame(p, track, Frame{isChecked() ? withAlpha(accent_, fade) : white(0.18 * fade), {}, capsule});
    const double knob = track.height() - 4;
    const double x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    p.setPen(Qt::NoPen);
    p.setBrush(white(0.95 * fade));
    p.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

GoldCheck::GoldCheck(const QString& label, QWidget* parent) : LabelledToggle(label, text::body, parent) {
    // toggled fires only on a change, so the first symbol has to be set here.
    showSymbol();
    connect(this, &QAbstractButton::toggled, this, [this] { showSymbol(); });
}

void GoldCheck::showSymbol() {
    // The property is what paintIndicator() draws from, so it must be set before the repaint.
    setProperty(symbolProperty, isChecked() ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square"));
    update();
}

QSize GoldCheck::indicatorSize() const {
    const int side = text::body.pixelSize() + 2;
    return {side, side};
}

void GoldCheck::paintIndicator(QPainter& p, const QRectF& box) {
    const QColor ink = isChecked() ? palette::gold : white(0.35);
    symbols::paint(p, property(symbolProperty).toString(), box, isEnabled() ? ink : withAlpha(ink, ink.alphaF() * 0.5));
}

// The bounds may come in either order; the slider starts at the lower one.
Slider::Slider(double minimum, double maximum, double step, QWidget* parent)
    : QWidget(parent), minimum_(std::min(minimum, maximum)), maximum_(std::max(minimum, maximum)), step_(step),
      value_(minimum_) {
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

// Brings a value into the range and onto the nearest step, counted from the minimum. The second
// clamp matters when the range is no whole number of steps: from 0 to 10 by 4, a 9 becomes 8,
// while 10 rounds to 3 steps, or 12, and is brought back to 10. A NaN or an infinity gives the
// current value, so callers see no change.
double Slider::fit(double value) const {
    if (!std::isfinite(value)) return value_;
    double v = std::clamp(value, minimum_, maximum_);
    if (step_ > 0) v = std::clamp(minimum_ + std::round((v - minimum_) / step_) * step_, minimum_, maximum_);
    return v;
}

// Emits nothing, so a value shown from a store is not written back as an edit.
void Slider::setValue(double value) {
    const double v = fit(value);
    if (v == value_) return;
    value_ = v;
    update();
}

void Slider::setAccent(const QColor& accent) {
    accent_ = accent;
    update();
}

void Slider::userSet(double value) {
    const double v = fit(value);
    if (v == value_) return;
    // Stored before the signal goes out: a slot that sets the same value again finds it equal, and
    // the exchange ends there.
    value_ = v;
    update();
    emit edited(v);
}

// Inset by half a knob and 1 pixel, so that the knob stays inside the widget at both ends. At 200
// × 20 the knob is 16 wide and the groove runs from 9 to 191, putting the knob's outer edges at 1
// and 199.
QRectF Slider::groove() const {
    const double knob = height() - 4;
    return QRectF(knob / 2 + 1, height() / 2.0 - 2, width() - knob - 2, 4);
}

// The inverse of the knob's placing in paintEvent(). A point beyond the groove counts as its
// nearer end, so a drag may leave the widget; a groove without width gives the minimum.
double Slider::valueAt(double x) const {
    const QRectF g = groove();
    const double t = g.width() > 0 ? (x - g.left()) / g.width() : 0;
    return minimum_ + std::clamp(t, 0.0, 1.0) * (maximum_ - minimum_);
}

void Slider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF g = groove();
    // Equal bounds would divide by zero; the knob then rests at the left.
    const double t = maximum_ > minimum_ ? (value_ - minimum_) / (maximum_ - minimum_) : 0;
    const double fade = isEnabled() ? 1.0 : 0.4;
    paintFrame(p, g, Frame{white(0.15 * fade), {}, capsule});
    paintFrame(p, QRectF(g.left(), g.top(), g.width() * t, g.height()), Frame{withAlpha(accent_, fade), {}, capsule});
    const double knob = height() - 4;
    const QRectF knobRect(g.left() + g.width() * t - knob / 2, 2, knob, knob);
    p.setPen(QPen(rgb(0, 0, 0, 0.25), 0.5));
    p.setBrush(white(0.95 * fade));
    p.drawEllipse(knobRect);
    if (hasFocus()) {
        p.setPen(QPen(withAlpha(accent_, 0.6), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(knobRect.adjusted(-1, -1, 1, 1));
    }
}

void Slider::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) userSet(valueAt(event->position().x()));
}

void Slider::mouseMoveEvent(QMouseEvent* event) {
    // A move event reports no button() of its own; the ones held down are in buttons().
    if (event->buttons() & Qt::LeftButton) userSet(valueAt(event->position().x()));
}

void Slider::keyPressEvent(QKeyEvent* event) {
    // Without a step, an arrow key moves a hundredth of the range: 0.01 on a slider from 0 to 1.
    // fit() holds the result at the ends, where a further press emits nothing.
    const double stride = step_ > 0 ? step_ : (maximum_ - minimum_) / 100;
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Down: userSet(value_ - stride); break;
    case Qt::Key_Right:
    case Qt::Key_Up: userSet(value_ + stride); break;
    case Qt::Key_Home: userSet(minimum_); break;
    case Qt::Key_End: userSet(maximum_); break;
    // The base class ignores the key, which lets it travel on to the parent.
    default: QWidget::keyPressEvent(event);
    }
}

namespace {
constexpr int segmentPadding = 10;
constexpr int segmentHeight = 24;
}

SegmentedPicker::SegmentedPicker(std::vector<Segment> segments, QWidget* parent)
    : QWidget(parent), segments_(std::move(segments)) {
    setFont(text::callout.font());
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The index is not checked against the segments: one outside them, such as -1, simply lights none.
void SegmentedPicker::setValue(int index) {
    if (index == value_) return;
    value_ = index;
    update();
}

QSize SegmentedPicker::sizeHint() const {
    // Segments share the width equally, so each is as wide as the widest.
    const QFontMetrics m(font());
    int widest = 0;
    for (const Segment& s : segments_) {
        const int symbol = s.symbol.isEmpty() ? 0 : text::callout.pixelSize() + 5;
        widest = std::max(widest, symbol + m.horizontalAdvance(s.title));
    }
    // Three segments whose widest content is 40 ask for 3 × (40 + 20) + 4 = 184, the 4 being the
    // margin that segmentRect() leaves at the two sides.
    return {int(segments_.size()) * (widest + 2 * segmentPadding) + 4, segmentHeight};
}

QRectF SegmentedPicker::segmentRect(int index) const {
    // The floor of 1 avoids dividing by zero in a picker without segments. At a width of 184,
    // three segments get 60 each and the second starts at 62.
    const double w = (width() - 4.0) / std::max<std::size_t>(1, segments_.size());
    return QRectF(2 + index * w, 2, w, height() - 4);
}

void SegmentedPicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintFrame(p, rect(), Frame{white(0.07), white(0.10), 7, 1});
    const QFontMetrics m(font());
    for (int i = 0; i < count(); ++i) {
        const Segment& s = segments_[std::size_t(i)];
        const QRectF r = segmentRect(i);
        const bool on = i == value_;
        // A separator stands at a segment's left edge only when neither neighbour is selected.
        // With the first of three selected, the only one drawn is between the second and the
        // third.
        if (on) paintFrame(p, r, Frame{white(0.20), {}, 5});
        else if (i > 0 && i - 1 != value_)
            p.fillRect(QRectF(r.left() - 0.5, r.top() + 5, 1, r.height() - 10), palette::separator);
        const QColor ink = !isEnabled() ? palette::tertiary : on ? Qt::white : palette::primary;
        const int side = text::callout.pixelSize();
        const int symbolWidth = s.symbol.isEmpty() ? 0 : side + 5;
        // The title gives way first in a narrow segment: it is elided to what remains after the
        // symbol and 4 pixels at either side.
        const QString shown = m.elidedText(s.title, Qt::ElideRight, int(r.width()) - 2 * 4 - symbolWidth);
        const double contentWidth = symbolWidth + m.horizontalAdvance(shown);
        // Symbol and title are centred together, as one block.
        double x = r.center().x() - contentWidth / 2;
        if (!s.symbol.isEmpty()) {
            symbols::paint(p, s.symbol, QRectF(x, r.center().y() - side / 2.0, side, side), ink);
            x += symbolWidth;
        }
        p.setPen(ink);
        p.drawText(QRectF(x, r.top(), r.right() - x, r.height()), Qt::AlignVCenter | Qt::TextSingleLine, shown);
    }
    if (hasFocus()) paintFrame(p, rect(), Frame{{}, withAlpha(palette::accent, 0.5), 7, 1.5});
}

void SegmentedPicker::userPick(int index) {
    // Turns away the current segment as well as indexes out of range, so edited() always means a
    // change. The arrow keys count on this at both ends, and in an empty picker, where Right asks
    // for -1.
    if (index < 0 || index >= count() || index == value_) return;
    value_ = index;
    update();
    emit edited(index);
}

void SegmentedPicker::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    for (int i = 0; i < count(); ++i)
        if (segmentRect(i).contains(event->position())) userPick(i);
}

void SegmentedPicker::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Left) userPick(std::max(0, value_ - 1));
    else if (event->key() == Qt::Key_Right) userPick(std::min(count() - 1, value_ + 1));
    else QWidget::keyPressEvent(event);
}

// Qt reports the main Return key and the keypad's Enter as different keys.
bool isReturnKey(const QKeyEvent& event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// Null gives false, as qobject_cast passes null through. Date and time editors count too, being
// derived from QAbstractSpinBox.
bool isTextField(const QWidget* widget) {
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QAbstractSpinBox*>(widget);
}

}  // namespace nb::ui
