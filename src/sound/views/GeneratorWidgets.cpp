/*
 * Draws the generator screen's own widgets by hand and ties its number fields to the generator
 * state. The setters store a flag and ask for a repaint, and the paint methods work out the whole
 * picture from the stored members and the current size. The waveform instead reads the model on a
 * timer while it is visible, drawing live samples during playback and two drifting sine curves
 * otherwise. Number fields take text from the state unless they have focus, hand user edits to a
 * callback and return to the state's text when the edit ends.
 */
#include "sound/views/GeneratorWidgets.h"

#include "ui/Binder.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"

#include <QDateTime>
#include <QTimeZone>
#include <QPainter>

#include <cmath>

namespace nb {

// Looks for an exact key match. An empty or unknown key is not an error: it gives the primary text
// colour.
QColor bandColour(const QString& key) {
    for (const BandInfo& b : Bands::all())
        if (b.key == key) return ui::rgb(b.color.r, b.color.g, b.color.b);
    return ui::palette::primary;
}

// --- CircleVolButton ---

CircleVolButton::CircleVolButton(const QString& symbol, QWidget* parent) : QAbstractButton(parent) {
    setText(symbol);
    setObjectName(symbol == QLatin1String("+") ? QStringLiteral("volumeUp") : QStringLiteral("volumeDown"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The size is fixed because hit testing and painting both measure from the centre with
    // constant radii.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] {
        flash_ = true;  // each click schedules its own reset: the first one ends the flash
        update();
        // Passing the button as context drops the callback if the button is destroyed before the
        // time is up.
        QTimer::singleShot(flashMs, this, [this] {
            flash_ = false;
            update();
        });
    });
}

// Limits clicks to a disc half a point larger than the drawn circle of radius 9. A press 8 right
// and 8 down of the centre is about 11.3 away, so the corners of the square do not react.
bool CircleVolButton::hitButton(const QPoint& pos) const {
    const QPointF d = QPointF(pos) - QRectF(rect()).center();
    return std::hypot(d.x(), d.y()) <= 9.5;
}

void CircleVolButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // With the origin at the centre, the scale below enlarges the button evenly about its middle.
    p.translate(QRectF(rect()).center());
    if (flash_) p.scale(1.18, 1.18);
    const QRectF circle(-9, -9, 18, 18);
    if (flash_) {
        // Rings are drawn from the largest, 3 units beyond the circle at about 2 % opacity, to the
        // smallest, 0.6 beyond at about 11 %. They overlap, so the glow grows stronger towards the
        // circle.
        for (int r = 5; r >= 1; --r) {  // the glow: volColor at 90 %, fading out over 5 points
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(volColor, 0.9 * 0.12 * (6 - r) / 5));
            p.drawEllipse(circle.adjusted(-r * 0.6, -r * 0.6, r * 0.6, r * 0.6));
        }
        p.setBrush(volColor);
        p.drawEllipse(circle);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(volColor, 1.5));
    // The inset is half the pen width, which keeps the outer edge of the stroke on the 18-point
    // circle.
    p.drawEllipse(circle.adjusted(0.75, 0.75, -0.75, -0.75));
    p.setPen(flash_ ? QColor(Qt::white) : volColor);
    p.setFont(ui::TextStyle{11, QFont::Black}.font());
    p.drawText(circle, Qt::AlignCenter, text());
}

// --- WaveformView ---

WaveformView::WaveformView(BinauralModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("waveform"));
    setFixedHeight(36);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    timer_.setInterval(idleIntervalMs);
    connect(&timer_, &QTimer::timeout, this, [this] {
        // The rate is chosen again at each tick, so the view notices playback starting or stopping
        // without a signal, after one interval at the latest.
        timer_.setInterval(model_.isPlaying() ? intervalMs : idleIntervalMs);
        update();
    });
}

// The timer runs just while the view is shown, so a hidden view asks for no repaints.
void WaveformView::showEvent(QShowEvent*) { timer_.start(); }
void WaveformView::hideEvent(QHideEvent*) { timer_.stop(); }

QPainterPath WaveformView::livePath(std::span<const float> samples, QSizeF size) {
    QPainterPath path;
    const std::size_t n = samples.size();
    if (n == 0) return path;
    const double mid = size.height() * 0.5;
    for (std::size_t i = 0; i < n; ++i) {
        // Dividing by n leaves the last point one step short of the right edge: 4 samples across
        // 100 points land at 0, 25, 50 and 75. Positive samples go down, as y grows downwards: 0.5
        // at height 36 lies at 18 + 15.3 = 33.3.
        const QPointF point(double(i) / double(n) * size.width(), mid + samples[i] * size.height() * 0.85);
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

namespace {

constexpr double idlePeriods = 3;  // full periods of an idle curve across the view's width

// An idle curve at `phase` with its period set by `width`, from x = 0 every 2 points while x ≤ `end`.
QPainterPath idleCurve(double phase, QSizeF size, double end) {
    QPainterPath path;
    const double w = size.width(), mid = size.height() * 0.5;
    for (double x = 0; x <= end; x += 2) {
        const QPointF point(x, mid + std::sin(phase + x / w * M_PI * 2 * idlePeriods) * size.height() * 0.3);
        if (x == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    return path;
}

struct IdleLook {
    double dir;
    QColor colour;
};
// Each entry belongs to the strip with the same index in idleStrips_. The opposite signs make the
// two curves drift in opposite directions.
const IdleLook idleLooks[] = {{+1, ui::rgb(0.69, 0.32, 0.87, 0.3)}, {-1, ui::rgb(1.0, 0.18, 0.33, 0.3)}};

}  // namespace

QPainterPath WaveformView::idlePath(double t, double dir, QSizeF size) {
    // Written as a negation so that a NaN width is refused along with zero and negative ones.
    if (!(size.width() > 0)) return {};
    return idleCurve(t * dir * 1.5, size, size.width());
}

// Draws each curve once into an image one period wider than the view, then slides that image, so
// most frames need two image copies and no curve drawing. At width 300 the period is 100 and the
// strip is 402 wide.
void WaveformView::paintIdle(QPainter& p, double t) {
    const QSizeF size = this->size();
    const double period = size.width() / idlePeriods;
    const qreal ratio = p.device()->devicePixelRatioF();
    // Worked out before the loop, which replaces the first strip. Checking that one's pixel ratio
    // is enough, since the strips are rebuilt together.
    const bool stale = idleStripsSize_ != size || idleStrips_[0].devicePixelRatio() != ratio;
    idleStripsSize_ = size;
    for (std::size_t i = 0; i < idleStrips_.size(); ++i) {
        QImage& strip = idleStrips_[i];
        if (stale) {
            strip = QImage((QSizeF(size.width() + period + 2, size.height()) * ratio).toSize(),
                           QImage::Format_ARGB32_Premultiplied);
            strip.setDevicePixelRatio(ratio);
            strip.fill(Qt::transparent);
            QPainter sp(&strip);
            sp.setRenderHint(QPainter::Antialiasing);
            sp.setPen(QPen(idleLooks[i].colour, 1.5));
            // The extra period keeps the right edge covered at the largest shift; the 2 points
            // allow for the step between curve points.
            sp.drawPath(idleCurve(0, size, size.width() + period + 2));
        }
        // The curve at phase φ is the one at phase 0 moved left by φ / (2π) periods.
        const double phase = t * idleLooks[i].dir * 1.5;
        // floor brings negative phases into range as well. At a quarter period backwards, -0.25
        // minus -1 gives 0.75, so the strip moves left by 75 of 100 points; a negative shift would
        // leave a gap at the left edge.
        const double shift = period * (phase / (2 * M_PI) - std::floor(phase / (2 * M_PI)));
        // Rounded to whole device pixels so the image is not resampled between them: at ratio 2 a
        // shift of 10.3 becomes 10.5.
        p.drawImage(QPointF(-std::round(shift * ratio) / ratio, 0), strip);
    }
}

void WaveformView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!(width() > 0)) return;
    if (!model_.isPlaying()) {
        // The phase comes from the clock and not from a tick count, so late or skipped repaints do
        // not slow the drift.
        static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc());
        paintIdle(p, double(reference.msecsTo(QDateTime::currentDateTimeUtc())) / 1000.0);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const auto samples = model_.engine().visualBuffer();  // the last 1,024 samples, oldest first
    p.setPen(QPen(bandColour(model_.band().key), 1.5));
    p.drawPath(livePath(samples, size()));
}

// --- ModeChip ---

namespace {
const ui::TextStyle chipTitle = ui::text::callout.weighted(QFont::Bold);
const ui::TextStyle pillText = ui::text::caption2.weighted(QFont::Bold);
}  // namespace

ModeChip::ModeChip(const QString& title, const QString& symbol, QWidget* parent)
    : QAbstractButton(parent), title_(title) {
    // paintEvent reads the symbol back from this property, so changing the property changes the
    // icon at the next repaint.
    setProperty(ui::symbolProperty, symbol);
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ModeChip::setOn(bool on) {
    if (on_ == on) return;
    on_ = on;
    update();
}

QSize ModeChip::sizeHint() const {
    const QFontMetrics title(chipTitle.font()), pill(pillText.font());
    // Adds up the same paddings paintEvent uses, so the two must change together. "OFF" is
    // measured in both states, which keeps the hint steady when the chip is toggled.
    return {12 + 16 + 8 + title.horizontalAdvance(title_) + 8 + pill.horizontalAdvance(QStringLiteral("OFF")) + 16 + 12,
            std::max(title.height(), pill.height() + 4) + 16};
}

// Allows the chip to become narrower than its title, which paintEvent then shrinks and cuts.
QSize ModeChip::minimumSizeHint() const { return {120, sizeHint().height()}; }

void ModeChip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    ui::paintFrame(p, box, on_ ? ui::Frame{volColor, volColor, 8} :
                                 ui::Frame{ui::withAlpha(ui::palette::primary, 0.05),
                                           ui::withAlpha(ui::palette::primary, 0.25), 8});
    const QColor ink = on_ ? QColor(Qt::white) : ui::palette::primary;
    const QFontMetrics pm(pillText.font());
    const QString pill = on_ ? QStringLiteral("ON") : QStringLiteral("OFF");
    // The pill is placed from the right edge and the icon from the left; the title gets what
    // remains, less a gap of 8 on each side.
    const QRectF pillBox(box.right() - 12 - pm.horizontalAdvance(pill) - 16, box.center().y() - (pm.height() + 4) / 2.0,
                         pm.horizontalAdvance(pill) + 16, pm.height() + 4);
    ui::paintFrame(p, pillBox, ui::Frame{on_ ? ui::white(0.25) : ui::withAlpha(ui::palette::primary, 0.08),
                                         {}, ui::capsule});
    p.setPen(ink);
    p.setFont(pillText.font());
    p.drawText(pillBox, Qt::AlignCenter, pill);
    const QRectF icon(box.left() + 12, box.center().y() - 8, 16, 16);
    ui::symbols::paint(p, property(ui::symbolProperty).toString(), icon, ink);
    QFont font = chipTitle.font();
    QRectF titleBox(icon.right() + 8, box.top(), pillBox.left() - 8 - icon.right() - 8, box.height());
    const QFontMetrics tm(font);
    if (tm.horizontalAdvance(title_) > titleBox.width()) {  // shrink to 80 % before cutting
        // The pixel size has to stay positive, hence the floor of 1. The text is measured again
        // with the smaller font before it is cut.
        font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * 0.8))));
    }
    p.setFont(font);
    p.setPen(ink);
    p.drawText(titleBox, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(font).elidedText(title_, Qt::ElideRight, int(titleBox.width())));
}

// --- BandTabButton ---

namespace {
const ui::TextStyle tabName = ui::text::caption.weighted(QFont::Bold);
const ui::TextStyle tabLabel{8};

// The label in at most two lines that fit the width: whole words on the first, the rest on the
// second, shortened only when even that is too wide.
QStringList labelLines(const QString& label, const QFontMetrics& metrics, int width) {
    if (metrics.horizontalAdvance(label) <= width) return {label};
    const QStringList words = label.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString first = words.value(0);
    qsizetype next = 1;
    for (; next < words.size(); ++next) {
        const QString longer = first + QLatin1Char(' ') + words[next];
        if (metrics.horizontalAdvance(longer) > width) break;
        first = longer;
    }
    const QString rest = words.mid(next).join(QLatin1Char(' '));
    QStringList lines{metrics.elidedText(first, Qt::ElideRight, width)};
    if (!rest.isEmpty()) lines << metrics.elidedText(rest, Qt::ElideRight, width);
    return lines;
}
}  // namespace

BandTabButton::BandTabButton(const QString& key, const QString& name, const QString& label, QWidget* parent)
    : QAbstractButton(parent), key_(key), name_(name), label_(label) {
    setObjectName(key);
    setAccessibleName(name);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BandTabButton::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    update();
}

QSize BandTabButton::sizeHint() const {
    // The 14 and the 10 are the margins innerRect takes off on both sides, and the 1 is the gap
    // between name and label; paintEvent relies on the same numbers.
    const QFontMetrics n(tabName.font()), l(tabLabel.font());
    // Room for a label on two lines at every width, so the tabs keep one height.
    return {std::max(n.horizontalAdvance(name_), l.horizontalAdvance(label_)) + 14, n.height() + 1 + 2 * l.height() + 10};
}

QSize BandTabButton::minimumSizeHint() const { return {36, sizeHint().height()}; }

void BandTabButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor colour = bandColour(key_);
    ui::paintFrame(p, rect(), active_ ? ui::Frame{ui::withAlpha(colour, 0.25), colour, 6}
                                      : ui::Frame{ui::withAlpha(ui::palette::primary, 0.05), {}, 6});
    const QRectF inner = innerRect();
    QFont name = tabName.font();
    // The font shrinks by the ratio of space to text: 40 available for 50 gives 0.8. For 20
    // available the ratio of 0.4 is raised to 0.7, and the elision below cuts the rest.
    if (QFontMetrics(name).horizontalAdvance(name_) > inner.width())  // shrink to 70 % at most
        name.setPixelSize(std::max(1, int(name.pixelSize() * std::max(0.7, inner.width() / QFontMetrics(name).horizontalAdvance(name_)))));
    const QFontMetrics nm(name), lm(tabLabel.font());
    p.setPen(ui::palette::primary);
    p.setFont(name);
    p.drawText(QRectF(inner.left(), inner.top(), inner.width(), nm.height()), Qt::AlignCenter,
               nm.elidedText(name_, Qt::ElideRight, int(inner.width())));
    p.setPen(active_ ? ui::palette::primary : ui::palette::secondary);
    p.setFont(tabLabel.font());
    const QStringList lines = labelLines(label_, lm, int(inner.width()));
    for (qsizetype i = 0; i < lines.size(); ++i)
        p.drawText(QRectF(inner.left(), inner.top() + nm.height() + 1 + double(i * lm.height()), inner.width(), lm.height()),
                   Qt::AlignCenter, lines[i]);
}

QRectF BandTabButton::innerRect() const { return QRectF(rect()).adjusted(7, 5, -7, -5); }

// Uses the same helper, font and width as paintEvent, so the result is the text on screen, with an
// ellipsis where it was cut. event compares it with the full label.
QString BandTabButton::shownLabel() const {
    return labelLines(label_, QFontMetrics(tabLabel.font()), int(innerRect().width())).join(QLatin1Char(' '));
}

bool BandTabButton::event(QEvent* event) {
    return ui::showWholeTextTip(this, event, label_, shownLabel()) || QAbstractButton::event(event);
}

// --- Number fields ---

void bindTypedField(QLineEdit* field, const ui::Value<GeneratorState>& state,
                    std::function<QString(const GeneratorState&)> text, std::function<void(const QString&)> edited) {
    state.bind(field, [field, text](const GeneratorState& s) {
        if (!field->hasFocus()) ui::show(field, text(s));  // never under the user's typing
    });
    ui::onUserEdit(field, std::move(edited));
    // Catches up on updates skipped while the field had focus and replaces text that was not
    // accepted. Pressing Return also ends an edit without moving the focus, so the binding above
    // would not do this by itself.
    QObject::connect(field, &QLineEdit::editingFinished, field,
                     [field, &state, text] { ui::show(field, text(state.current())); });
}

// The field has no parent until the caller adds it to a layout that belongs to a widget.
QLineEdit* makeNumberField(int width, const QString& placeholder, const QString& name) {
    auto* field = new QLineEdit;
    field->setObjectName(name);
    field->setPlaceholderText(placeholder);
    field->setAlignment(Qt::AlignRight);
    field->setFixedWidth(width);
    field->setFont(ui::text::callout.font());
    return field;
}

}  // namespace nb
