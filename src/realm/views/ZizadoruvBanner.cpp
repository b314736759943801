/*
 * Draws the speech cards and animates them in and out. A call to show() passes the line to the
 * BannerQueue, which calls presentCard() when the line's turn comes and removeCard() when its time
 * is over. presentCard() builds a card, measures it with the whole text, fixes its size and only
 * then lets it slide in and type. card_ points at the card on show; a card that is fading out is
 * no longer held there and deletes itself.
 */
#include "realm/views/ZizadoruvBanner.h"

#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

using ui::rgb;
using ui::withAlpha;

// The banner's own warm tones, beside the kit's golds.
const QColor plateFill = rgb(0.11, 0.09, 0.07, 0.92);
const QColor amber = rgb(1.0, 0.82, 0.5);      // the mark's disc and the buttons' fill
const QColor markInk = rgb(1.0, 0.85, 0.6);
const QColor buttonInk = rgb(1.0, 0.88, 0.68);
constexpr int markSide = 34;
constexpr double markPoints = 15;

// The round mark beside the speaker's name: a folded map for the Zizadoruv, a hammer for anyone else.
QWidget* makeMark(const QString& speaker, QWidget* parent) {
    auto* disc = new ui::Card(parent, 0, 0);
    disc->setFrame(ui::Frame{withAlpha(amber, 0.22), {}, ui::capsule, 0});
    disc->setFixedSize(markSide, markSide);
    const QString symbol = speaker == zizadoruvSpeaker ? QStringLiteral("map.fill") : QStringLiteral("hammer.fill");
    disc->column()->addWidget(new ui::SymbolView(symbol, markPoints, markInk, disc), 0, Qt::AlignCenter);
    return disc;
}

// An answer button: its label on an amber capsule. Pressing it never takes the focus.
ui::Chip* makeAnswer(const BannerAction& action, QWidget* parent) {
    auto* button = new ui::Chip(action.label, {}, ui::text::callout, parent);
    const ui::ChipLook look{ui::Frame{withAlpha(amber, 0.18), withAlpha(ui::palette::gold, 0.5), ui::capsule, 1},
                            buttonInk, QFont::DemiBold};
    button->setLooks(look, look);
    button->setFocusPolicy(Qt::NoFocus);
    // The callback is copied into the connection because the line it comes from need not live as
    // long as the card. It ends by dismissing the card, which only starts the fade, so the button
    // is not destroyed inside its own click.
    QObject::connect(button, &QAbstractButton::clicked, button, [fn = action.fn] {
        if (fn) fn();
    });
    return button;
}

// The rounded plate the line sits on, casting its shadow.
ui::Card* makePlate(QWidget* parent) {
    auto* plate = new ui::Card(parent, 0, 10);
    plate->column()->setContentsMargins(18, 14, 18, 14);
    plate->setFrame(ui::Frame{plateFill, withAlpha(ui::palette::goldDim, 0.35), 14, 1});
    auto* shadow = new QGraphicsDropShadowEffect(plate);
    shadow->setColor(rgb(0, 0, 0, 0.5));
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 6);
    plate->setGraphicsEffect(shadow);
    return plate;
}

// One banner: a frameless, non-focusing window holding the plate, which types its line out.
class BannerCard : public QWidget {
public:
    // Has no parent, so it is a top-level window: it ends through leave() or by the banner's
    // destructor. The line is read here and not kept, apart from its characters for the typing.
    BannerCard(const BannerLine& line, bool clickThrough)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::Tool | (clickThrough ? Qt::WindowTransparentForInput : Qt::WindowFlags())),
          characters_(graphemes(line.text)) {
        setObjectName(QStringLiteral("zizadoruvBanner"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        if (clickThrough) setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(6, 6, 6, 6);
        ui::Card* plate = makePlate(this);
        outer->addWidget(plate);

        auto* head = new QHBoxLayout;
        head->setSpacing(12);
        head->setAlignment(Qt::AlignTop);
        head->addWidget(makeMark(line.speaker, plate), 0, Qt::AlignTop);

        auto* words = new QVBoxLayout;
        words->setSpacing(3);
        QLabel* speaker = ui::makeLabel(line.speaker.toUpper(), ui::text::sectionLabel,
                                        withAlpha(ui::palette::gold, 0.85), plate);
        speaker->setObjectName(QStringLiteral("speaker"));
        words->addWidget(speaker);

        // Measured with the whole line, so the card is tall enough before the typing starts.
        text_ = ui::makeWrappingLabel(line.text, ui::text::speech, ui::white(0.95), plate);
        text_->setObjectName(QStringLiteral("line"));
        // The label's own text is only the typed part while the card types, so the whole line
        // stays readable here.
        text_->setProperty("fullText", line.text);
        words->addWidget(text_);
        head->addLayout(words, 1);
        plate->column()->addLayout(head);

        if (line.isQuestion()) {
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(8);
            buttons->addStretch(1);
            for (const BannerAction& action : line.actions) buttons->addWidget(makeAnswer(action, plate));
            plate->column()->addLayout(buttons);
        }
        // Takes up the spare height when the card is held at its least height, so the words stay
        // at the top.
        plate->column()->addStretch(1);
    }
    // The height the whole line needs at this width.
    int neededHeight(int width) {
        // The window has not been shown yet, so its layout has to be brought up to date by hand
        // before it is measured.
        layout()->activate();
        // The wrapping label makes the height depend on the width; the plain size hint is the
        // fallback for a layout without that dependence.
        return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    }

    // Call it last, after neededHeight() and setFixedSize(): it empties the label, and a height
    // measured after that would be too small for the line.
    void enter(const QPoint& place) {
        text_->setText(QString());
        move(place - QPoint(0, ZizadoruvBanner::entranceRise));
        // Made transparent before it is shown, so the card does not flash up at full strength
        // ahead of the fade.
        setWindowOpacity(0);
        QWidget::show();

        // No start value is set, so the slide begins at the current position, 12 pixels above the
        // final place.
        auto* slide = new QPropertyAnimation(this, "pos", this);
        slide->setDuration(ZizadoruvBanner::entranceMs);
        slide->setEndValue(place);
        slide->setEasingCurve(QEasingCurve::OutCubic);
        slide->start(QAbstractAnimation::DeleteWhenStopped);
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(ZizadoruvBanner::entranceMs);
        fade->setEndValue(1.0);
        fade->setEasingCurve(QEasingCurve::OutCubic);
        fade->start(QAbstractAnimation::DeleteWhenStopped);

        typewriter_ = new QTimer(this);
        // 0.016 s becomes 16 ms. With two characters a tick, a line of 100 characters is complete
        // after 50 ticks, about 0.8 s.
        typewriter_->setInterval(int(std::lround(BannerQueue::typeTickSeconds * 1000)));
        QObject::connect(typewriter_, &QTimer::timeout, this, [this] { typeOn(); });
        typewriter_->start();
    }

    // Stops the typing and fades the window out, after which the card deletes itself. The caller
    // must let go of its pointer first.
    void leave() {
        if (typewriter_) typewriter_->stop();
        // Starts from the opacity reached so far. Qt stops an entrance fade that still runs on the
        // same property, so a card dismissed early does not brighten again.
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(ZizadoruvBanner::fadeOutMs);
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, this, [this] {
            hide();
            // The signal comes from an animation that is a child of this card, so the deletion
            // waits for the event loop.
            deleteLater();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }

private:
    void typeOn() {
        // Capped at the length: five characters show as 2, 4, then 5. An empty line reaches its
        // end on the first tick and stops the timer.
        typed_ = std::min(characters_.size(), typed_ + std::size_t(BannerQueue::charactersPerTick));
        // The prefix is rebuilt from whole graphemes, so an emoji or accented letter made of
        // several code units never appears in halves.
        text_->setText(bannerPrefix(characters_, typed_));
        if (typed_ >= characters_.size()) typewriter_->stop();
    }

    std::vector<QString> characters_;
    std::size_t typed_ = 0;
    QLabel* text_ = nullptr;
    QTimer* typewriter_ = nullptr;
};

std::optional<QRect> primaryScreenArea() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry();
}

}  // namespace

// The queue gets this object as its presenter while it is still being constructed; that works
// because the queue's constructor only stores the reference.
ZizadoruvBanner::ZizadoruvBanner(MainQueue& queue, ScreenArea area, QObject* parent)
    : QObject(parent), area_(std::move(area)), queue_(queue, *this) {}

ZizadoruvBanner::~ZizadoruvBanner() {
    // The card on show goes at once, without a fade. The QPointer is null if the window has
    // already been destroyed.
    if (card_) delete card_.data();
}

void ZizadoruvBanner::show(const QString& text, BannerActions actions, const QString& speaker) {
    queue_.show(BannerLine{text, std::move(actions), speaker});
}

std::optional<QRect> ZizadoruvBanner::screenArea() const { return area_ ? area_() : primaryScreenArea(); }

// Returning false makes the queue drop this line and go on with those behind it, so it must happen
// before a card is created.
bool ZizadoruvBanner::presentCard(const BannerLine& line) {
    const std::optional<QRect> area = screenArea();
    if (!area || area->isEmpty()) return false;

    // A 1920 pixel wide area gives 560, a 600 pixel one gives 520; the outer max keeps the width
    // positive on a tiny area.
    const int width = std::max(1, std::min(area->width() - sideRoom, maxWidth));
    const int least = line.isQuestion() ? questionHeight : plainHeight;
    // On a height of 1000 the limit is 600. On a height of 150 the share is 90, below the least
    // height of 110, so it is raised: std::clamp needs a lower bound no greater than the upper.
    const int most = std::max(least, int(std::floor(area->height() * maxHeightShare)));

    auto* card = new BannerCard(line, !line.isQuestion());
    const int height = std::clamp(card->neededHeight(width), least, most);
    card->setFixedSize(width, height);
    // Centred on the area, whose origin need not be zero: at x 0 and width 1920, a 560 wide card
    // starts at 680.
    const QPoint place(area->x() + area->width() / 2 - width / 2, area->y() + topGap);
    card->enter(place);
    // Nothing is overwritten here, since the queue has the old card removed before it presents a
    // new one.
    card_ = card;
    return true;
}

void ZizadoruvBanner::removeCard() {
    if (!card_) return;
    // The cast holds because presentCard() is the one place that fills card_, with a BannerCard.
    auto* old = static_cast<BannerCard*>(card_.data());
    // Cleared before the fade, so the next card can take its place while the old one is still
    // fading.
    card_ = nullptr;
    old->leave();
}

}  // namespace nb
