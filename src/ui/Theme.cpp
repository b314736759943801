/*
 * Gives the application its dark look and makes labels that show their text literally. The style
 * and the palette are set together, and the check box drawing takes its accent from the palette's
 * highlight. Labels get their font from a TextStyle and their colour through their own palette,
 * which the truncating label's painting reads back. What that label draws and whether it offers a
 * tooltip both rest on shownText(), so the tip appears just when the drawn text differs from the
 * whole.
 */
#include "ui/Theme.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace nb::ui {

QPalette darkPalette() {
    QPalette p;
    // Both groups get the same colours, so a window looks the same when it loses focus.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, palette::window);
        p.setColor(group, QPalette::Base, palette::raised);
        p.setColor(group, QPalette::AlternateBase, palette::window);
        p.setColor(group, QPalette::Button, palette::raised);
        p.setColor(group, QPalette::WindowText, palette::primary);
        p.setColor(group, QPalette::Text, palette::primary);
        p.setColor(group, QPalette::ButtonText, palette::primary);
        p.setColor(group, QPalette::PlaceholderText, palette::tertiary);
        p.setColor(group, QPalette::Highlight, withAlpha(palette::accent, 0.55));
        p.setColor(group, QPalette::HighlightedText, Qt::white);
        p.setColor(group, QPalette::ToolTipBase, palette::raised);
        p.setColor(group, QPalette::ToolTipText, palette::primary);
    }
    // Only text and backgrounds differ when disabled: the text turns tertiary, and fields and
    // buttons sink into the window's colour.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, palette::tertiary);
    p.setColor(QPalette::Disabled, QPalette::Window, palette::window);
    p.setColor(QPalette::Disabled, QPalette::Base, palette::window);
    p.setColor(QPalette::Disabled, QPalette::Button, palette::window);
    return p;
}

namespace {

// Fusion with check boxes that read on the dark scheme: Fusion fills an unchecked box with the
// base colour and outlines it barely darker than the window, which vanishes on a dark window.
class StudioStyle : public QProxyStyle {
public:
    // The proxy takes ownership of the Fusion style it wraps.
    StudioStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override {
        if (element == PE_IndicatorCheckBox) return drawCheckBox(*option, *painter);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    static void drawCheckBox(const QStyleOption& option, QPainter& p) {
        // A partly checked box counts as on too, so it gets the accent fill and then a dash in
        // place of the tick.
        const bool on = option.state & (State_On | State_NoChange);
        const bool enabled = option.state & State_Enabled;
        const double dim = enabled ? 1.0 : 0.4;
        // Read from the active group even for a disabled box, since the disabled look comes from
        // dim alone.
        const QColor accent = withAlpha(option.palette.color(QPalette::Active, QPalette::Highlight), dim);
        // The inset keeps the outline inside the rectangle: the 1.2 pen reaches 0.6 beyond the
        // box's edge, less than the 1.5 left free. A 16-pixel indicator leaves a box of 13.
        const QRectF box = QRectF(option.rect).adjusted(1.5, 1.5, -1.5, -1.5);
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(on ? accent : withAlpha(palette::secondary, palette::secondary.alphaF() * dim), 1.2));
        p.setBrush(on ? accent : withAlpha(palette::primary, 0.06));
        p.drawRoundedRect(box, 3, 3);
        if (option.state & State_NoChange) {
            p.setPen(QPen(white(dim), 1.6, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(box.left() + box.width() * 0.28, box.center().y()),
                       QPointF(box.right() - box.width() * 0.28, box.center().y()));
        } else if (on) {
            QPainterPath tick;
            // Points are fractions of the box, so the tick scales with it: in a box 13 wide its
            // corners lie about 3.1, 5.6 and 10.1 from the left.
            tick.moveTo(box.left() + box.width() * 0.24, box.top() + box.height() * 0.52);
            tick.lineTo(box.left() + box.width() * 0.43, box.top() + box.height() * 0.72);
            tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
            p.setPen(QPen(white(dim), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            // The box's accent brush is still set, and drawPath() would fill the open tick with it
            // as if it were closed.
            p.setBrush(Qt::NoBrush);
            p.drawPath(tick);
        }
        p.restore();
    }
};

}  // namespace

void applyStudioTheme() {
    QApplication::setStyle(new StudioStyle);
    QApplication::setPalette(darkPalette());
}

// Halves round away from zero, so 10.5 gives 11 and 13.5 gives 14. The floor of 1 is there because
// QFont rejects a pixel size of zero or less.
int TextStyle::pixelSize() const { return std::max(1, int(std::lround(points))); }

QFont TextStyle::font() const {
    QFont f;
    // The default design sets no family and so keeps the application's font; for the others the
    // style hint guides the choice when the family is not found.
    if (design == Design::Serif) {
        f.setFamily(QStringLiteral("serif"));
        f.setStyleHint(QFont::Serif);
    } else if (design == Design::Monospaced) {
        f.setFamily(QStringLiteral("monospace"));
        f.setStyleHint(QFont::Monospace);
    }
    f.setPixelSize(pixelSize());
    f.setWeight(weight);
    f.setItalic(italic);
    if (tracking != 0) f.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return f;
}

void setTextColour(QWidget* widget, const QColor& colour) {
    QPalette p = widget->palette();
    // Setting a role without a group covers the disabled group as well, so a disabled widget keeps
    // this colour instead of the scheme's dimmed one.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    widget->setPalette(p);
}

namespace {
// A tooltip text that Qt shows as written.
QString plainTipText(const QString& text) {
    if (!Qt::mightBeRichText(text)) return text;
    QString escaped = text.toHtmlEscaped();
    // Rich text folds newlines into spaces, so they become break tags, and only after the
    // escaping, which would otherwise turn the tags into visible text.
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    // The wrapping tag makes Qt take the result for rich text; without it the escaped characters
    // could show as raw entities.
    return QStringLiteral("<span>") + escaped + QStringLiteral("</span>");
}
}  // namespace

void setPlainToolTip(QWidget* widget, const QString& text) { widget->setToolTip(plainTipText(text)); }

bool showWholeTextTip(QWidget* widget, QEvent* event, const QString& whole, const QString& shown) {
    // The type is tested first, which makes the cast to QHelpEvent below valid. False leaves the
    // event to the caller.
    if (event->type() != QEvent::ToolTip || !widget->toolTip().isEmpty() || shown == whole) return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), plainTipText(whole), widget);
    return true;
}

QLabel* makeLabel(const QString& text, const TextStyle& style, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The format comes before the text, so markup in the text is never parsed. The parent owns the
    // label; without one the caller does.
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setFont(style.font());
    setTextColour(label, colour);
    return label;
}

QLabel* makeWrappingLabel(const QString& text, const TextStyle& style, const QColor& colour, QWidget* parent) {
    QLabel* label = makeLabel(text, style, colour, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

TruncatingLabel::TruncatingLabel(const QString& text, const TextStyle& style, const QColor& colour, QWidget* parent)
    : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(style.font());
    setTextColour(this, colour);
    // The width may shrink below the size hint down to minimumSizeHint(), while the height stays
    // at one size.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TruncatingLabel::minimumSizeHint() const {
    // Room for the ellipsis alone; the whole text is the size hint.
    const QFontMetrics m(font());
    return {m.horizontalAdvance(QStringLiteral("…")) + 1, QLabel::minimumSizeHint().height()};
}

void TruncatingLabel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(font());
    p.setPen(palette().color(foregroundRole()));
    // Draws the text itself because QLabel would draw the whole of it; the single-line flag keeps
    // newlines from starting a second line.
    p.drawText(contentsRect(), int(alignment()) | Qt::TextSingleLine, shownText());
}

bool TruncatingLabel::event(QEvent* event) {
    // The tip gets the first chance; every event it does not take goes on to QLabel.
    return showWholeTextTip(this, event, text(), shownText()) || QLabel::event(event);
}

void TruncatingLabel::setElideMode(Qt::TextElideMode mode) {
    elideMode_ = mode;
    // Repainting is enough, as neither size hint depends on where the text is cut.
    update();
}

QString TruncatingLabel::shownText() const {
    return QFontMetrics(font()).elidedText(text(), elideMode_, contentsRect().width());
}

}  // namespace nb::ui
