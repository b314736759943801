#include "ui/Theme.h"

#include <QLabel>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace nb::ui {

QColor rgb(double r, double g, double b, double alpha) {
    return QColor::fromRgbF(float(r), float(g), float(b), float(alpha));
}

QColor withAlpha(QColor colour, double alpha) {
    colour.setAlphaF(float(alpha));
    return colour;
}

QPalette darkPalette() {
    QPalette p;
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
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, palette::tertiary);
    p.setColor(QPalette::Disabled, QPalette::Window, palette::window);
    p.setColor(QPalette::Disabled, QPalette::Base, palette::window);
    p.setColor(QPalette::Disabled, QPalette::Button, palette::window);
    return p;
}

int TextStyle::pixelSize() const { return std::max(1, int(std::lround(points))); }

QFont TextStyle::font() const {
    QFont f;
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
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, colour);
    widget->setPalette(p);
}

void setPlainToolTip(QWidget* widget, const QString& text) {
    if (!Qt::mightBeRichText(text)) {
        widget->setToolTip(text);
        return;
    }
    QString escaped = text.toHtmlEscaped();
    escaped.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    widget->setToolTip(QStringLiteral("<span>") + escaped + QStringLiteral("</span>"));
}

QLabel* makeLabel(const QString& text, const TextStyle& style, const QColor& colour, QWidget* parent) {
    auto* label = new QLabel(parent);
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
    const QRect box = contentsRect();
    const QString shown = QFontMetrics(font()).elidedText(text(), Qt::ElideRight, box.width());
    p.drawText(box, int(alignment()) | Qt::TextSingleLine, shown);
}

}  // namespace nb::ui
