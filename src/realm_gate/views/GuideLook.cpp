/*
 * Paints a capsule button and a card button whose look comes from code instead of a style sheet.
 * The capsule keeps no state of its own: size, colours and text are worked out on demand from its
 * font, accessible name and enabled flag. The card instead builds child widgets once, keeps its
 * look, and paints just the frame behind them. Later changes go through its setters, which update
 * those same children.
 */
#include "realm_gate/views/GuideLook.h"

#include "ui/Symbols.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace nb::guide {

namespace {
constexpr ui::TextStyle onwardStyle{12.5, QFont::DemiBold};
constexpr int onwardGap = 5;
}  // namespace

// ---- Onward ----------------------------------------------------------------------------------------------

OnwardButton::OnwardButton(QWidget* parent) : QAbstractButton(parent) {
    setAccessibleName(QStringLiteral("Onward"));
    // Painting reads arrowSymbol directly, so changing this property does not change the arrow
    // drawn.
    setProperty(ui::symbolProperty, QString::fromLatin1(arrowSymbol));
    setFont(onwardStyle.font());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ui::Frame OnwardButton::frame() const {
    const bool on = isEnabled();
    return ui::Frame{ui::withAlpha(ui::palette::gold, on ? 0.2 : 0.06),
                     ui::withAlpha(ui::palette::gold, on ? 0.5 : 0.18), ui::capsule, 1};
}

QColor OnwardButton::textColour() const { return ui::withAlpha(ui::palette::gold, isEnabled() ? 1.0 : 0.35); }

// The paddings, gap and arrow side must match those in paintEvent. Text 48.3 wide counts as 49 + 1
// = 50, so the width is 83 plus the arrow's side; a font height of 14.2 gives 15 + 12 = 27.
QSize OnwardButton::sizeHint() const {
    const QFontMetricsF m(font());
    const int text = int(std::ceil(m.horizontalAdvance(accessibleName()))) + 1;
    return {14 + text + onwardGap + onwardStyle.pixelSize() + 14, int(std::ceil(m.height())) + 2 * 6};
}

void OnwardButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, rect(), frame());
    const QRect content = rect().adjusted(14, 6, -14, -6);
    const int side = onwardStyle.pixelSize();
    p.setPen(textColour());
    p.drawText(content.adjusted(0, 0, -(side + onwardGap), 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
               accessibleName());
    // QRect::right() is the last pixel inside, hence the + 1: in a button 100 wide it is 85, and
    // the arrow ends at 86, 14 from the edge. At height 27 the integer centre is 13, and + 0.5
    // gives the true middle, 13.5.
    ui::symbols::paint(p, QString::fromLatin1(arrowSymbol),
                       QRectF(content.right() + 1 - side, content.center().y() - side / 2.0 + 0.5, side, side),
                       textColour());
}

// ---- Cards -----------------------------------------------------------------------------------------------

GuideCard::GuideCard(const QString& symbol, const QString& title, const QString& subtitle, const Look& look,
                     QWidget* parent)
    : QAbstractButton(parent), look_(look) {
    setAccessibleName(title);
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(look.padding, look.padding, look.padding, look.padding);
    row->setSpacing(look.spacing);
    symbol_ = new ui::SymbolView(symbol, look.symbolPoints, QColor(), this);
    // Top alignment keeps the symbol beside the title when the texts wrap onto more lines.
    row->addWidget(symbol_, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    title_ = ui::makeWrappingLabel(title, look.titleStyle, look.titleColour, this);
    texts->addWidget(title_);
    subtitle_ = ui::makeWrappingLabel(subtitle, look.subtitleStyle, look.subtitleColour, this);
    texts->addWidget(subtitle_);
    // Needs both labels to exist; it hides the subtitle if it starts out empty.
    setTexts(title, subtitle);
    row->addLayout(texts, 1);
    // The labels are part of the card's face: clicks on them belong to the card.
    for (QWidget* w : {static_cast<QWidget*>(symbol_), static_cast<QWidget*>(title_), static_cast<QWidget*>(subtitle_)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

QString GuideCard::title() const { return title_->text(); }
QString GuideCard::subtitle() const { return subtitle_->text(); }
void GuideCard::setTexts(const QString& title, const QString& subtitle) {
    setAccessibleName(title);
    title_->setText(title);
    subtitle_->setText(subtitle);
    subtitle_->setVisible(!subtitle.isEmpty());
}

QString GuideCard::symbol() const { return symbol_->symbol(); }

void GuideCard::setSymbol(const QString& name, const QColor& colour) {
    symbol_->setSymbol(name);
    symbol_->setColour(colour);
}

void GuideCard::setFrame(const ui::Frame& frame) {
    // Only the frame is replaced; the margins and text styles were applied at construction, so a
    // repaint is enough.
    look_.frame = frame;
    update();
}

void GuideCard::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    ui::paintFrame(p, rect(), look_.frame);
}

}  // namespace nb::guide
