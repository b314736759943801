/*
 * Draws the pieces that the gate's screens share. A painted piece works out its look from its
 * present state in small getters such as frame(), which paintEvent calls, so what a caller reads
 * and what is drawn come from the same place. The door keeps its texts and arrow as child widgets
 * that let the mouse through to the button, while the divider and the capsule paint themselves
 * whole. Qt's events keep them current: a resize places the door's arrow, and a change of the
 * enabled state renews the capsule's tooltip and colours.
 */
#include "realm_gate/views/GateStyle.h"

#include "ui/Symbols.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace nb::gate {

namespace {

// A child that only shows: clicks go to the button around it.
template <class W>
W* passive(W* widget) {
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

constexpr int doorPadding = 14;
// The arrow of a primary door: 12 points, padded 10 on its leading side, moved 8 to the right.
constexpr int arrowSide = 12;
// 12 + 10 - 8 = 14, which makes a primary door's right margin 14 + 14 = 28.
constexpr int arrowReach = arrowSide + 10 - 8;

}  // namespace

GateButton::GateButton(const QString& title, const QString& subtitle, bool primary, QWidget* parent)
    : QAbstractButton(parent), primary_(primary) {
    // The title is drawn by a child label and the button's own text stays empty, so assistive
    // tools need the name set here.
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);

    auto* column = new QVBoxLayout(this);
    // The arrow overlays the trailing padding; the text keeps clear of it.
    column->setContentsMargins(doorPadding, doorPadding, doorPadding + (primary ? arrowReach : 0), doorPadding);
    column->setSpacing(3);
    // One row; a long title (a list's own text) is cut at its tail rather than widening the door past the gate.
    title_ = passive(new ui::TruncatingLabel(title, primary ? type::doorTitlePrimary : type::doorTitle, Qt::white));
    subtitle_ = passive(ui::makeWrappingLabel(subtitle, type::doorSubtitle, ui::white(0.6)));
    column->addWidget(title_);
    column->addWidget(subtitle_);

    if (primary) {
        // The arrow is a child but not in the layout, so nothing places it until resizeEvent does.
        auto* arrow = passive(new ui::SymbolView(QStringLiteral("arrow.forward"), arrowSide, ui::palette::gold, this));
        arrow->setObjectName(QStringLiteral("doorArrow"));
        arrow_ = arrow;
    }
}

QString GateButton::title() const { return title_->text(); }
QString GateButton::subtitle() const { return subtitle_->text(); }

ui::Frame GateButton::frame() const {
    if (primary_)
        return ui::Frame{ui::withAlpha(ui::palette::gold, 0.13), ui::withAlpha(ui::palette::gold, 0.55), 10, 1.5};
    return ui::Frame{ui::white(0.05), ui::withAlpha(ui::palette::goldDim, 0.3), 10, 1};
}

void GateButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, rect(), frame());
}

void GateButton::resizeEvent(QResizeEvent* event) {
    QAbstractButton::resizeEvent(event);
    if (!arrow_) return;
    // At the trailing edge of the padded content, moved 8 points outwards, centred vertically.
    const QSize side = arrow_->sizeHint();
    // In a door 300 wide with a symbol 12 wide, x is 300 - 14 + 8 - 12 = 282; the text ends at 300
    // - 28 = 272, which leaves the 10 points of padding between them.
    arrow_->setGeometry(width() - doorPadding + 8 - side.width(), (height() - side.height()) / 2, side.width(),
                        side.height());
}

QLabel* makeWiz(const QString& text, QWidget* parent) {
    return ui::makeWrappingLabel(text, ui::text::speech, ui::white(0.92), parent);
}

QLabel* makeSectionLabel(const QString& text, bool prominent, QWidget* parent) {
    return ui::makeLabel(text, ui::text::sectionLabel,
                         prominent ? ui::withAlpha(ui::palette::gold, 0.8) : ui::white(0.55), parent);
}

// ---- Ornament divider ----------------------------------------------------------------------------------

namespace {
constexpr double diamondPoints = 5;
constexpr int diamondGap = 8;
}  // namespace

OrnamentDivider::OrnamentDivider(QWidget* parent) : QWidget(parent) {
    // paintEvent reads the symbol's name back from this property, so changing the property changes
    // what is drawn at the next paint.
    setProperty(ui::symbolProperty, QStringLiteral("diamond.fill"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// 5 + 16 + 40 = 61 wide and 7 high, which leaves 20 points for the rule on either side.
QSize OrnamentDivider::sizeHint() const {
    const int side = int(std::ceil(diamondPoints));
    return {side + 2 * diamondGap + 40, side + 2};
}

// At 21 wide the rules have shrunk to nothing: 10.5 - 2.5 - 8 = 0.
QSize OrnamentDivider::minimumSizeHint() const {
    const int side = int(std::ceil(diamondPoints));
    return {side + 2 * diamondGap, side + 2};
}

void OrnamentDivider::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double mid = width() / 2.0;
    const double y = height() / 2.0;
    // At a width of 200 each rule is 100 - 2.5 - 8 = 89.5 long and the diamond spans 97.5 to
    // 102.5. The lower bound keeps a widget under 21 wide from getting rules of negative width.
    const double rule = std::max(0.0, mid - diamondPoints / 2 - diamondGap);
    const QColor ruleColour = ui::withAlpha(ui::palette::goldDim, 0.25);
    p.fillRect(QRectF(0, y - 0.5, rule, 1), ruleColour);
    p.fillRect(QRectF(width() - rule, y - 0.5, rule, 1), ruleColour);
    ui::symbols::paint(p, property(ui::symbolProperty).toString(),
                       QRectF(mid - diamondPoints / 2, y - diamondPoints / 2, diamondPoints, diamondPoints),
                       ui::withAlpha(ui::palette::goldDim, 0.55));
}

// ---- Commit button -------------------------------------------------------------------------------------

CommitButton::CommitButton(const QString& title, const QString& disabledHint, QWidget* parent)
    : QAbstractButton(parent), title_(title), disabledHint_(disabledHint) {
    setAccessibleName(title);
    setFont(type::commit.font());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    showHint();
}

void CommitButton::setDisabledHint(const QString& hint) {
    disabledHint_ = hint;
    // Renews the tooltip at once if the button is disabled now; otherwise the hint waits until it
    // is.
    showHint();
}

void CommitButton::showHint() { ui::setPlainToolTip(this, isEnabled() ? QString() : disabledHint_); }

void CommitButton::changeEvent(QEvent* event) {
    // Qt sends this after isEnabled() has changed, also when a parent was disabled, so the hint
    // and the colours follow either way.
    if (event->type() == QEvent::EnabledChange) {
        showHint();
        update();
    }
    // The base class still has to see the event: it drops a press in progress when the button is
    // disabled.
    QAbstractButton::changeEvent(event);
}

ui::Frame CommitButton::frame() const {
    const bool on = isEnabled();
    return ui::Frame{ui::withAlpha(ui::palette::gold, on ? 0.22 : 0.06),
                     ui::withAlpha(ui::palette::gold, on ? 0.5 : 0.18), ui::capsule, 1};
}

QColor CommitButton::textColour() const { return ui::withAlpha(ui::palette::gold, isEnabled() ? 1.0 : 0.35); }

// A title 80.3 wide in a font 15.2 high gives 81 + 1 + 32 = 114 by 16 + 14 = 30. Rounding up and
// the spare point keep the text from being clipped.
QSize CommitButton::sizeHint() const {
    const QFontMetricsF m(font());
    return {int(std::ceil(m.horizontalAdvance(title_))) + 1 + 2 * 16, int(std::ceil(m.height())) + 2 * 7};
}

void CommitButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, rect(), frame());
    p.setPen(textColour());
    // Without Qt::TextShowMnemonic an ampersand in the title is drawn as it stands.
    p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, title_);
}

}  // namespace nb::gate
