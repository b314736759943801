#include "realm/views/ZizadoruvBanner.h"

#include <QFont>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace nb {
namespace {

QColor rgb(double r, double g, double b, double a = 1.0) { return QColor::fromRgbF(float(r), float(g), float(b), float(a)); }

QString cssColor(const QColor& c) {
    return QStringLiteral("rgba(%1, %2, %3, %4)").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alphaF(), 0, 'f', 2);
}

QFont pixelFont(int pixels, QFont::Weight weight, bool serif = false, bool italic = false) {
    QFont f = serif ? QFont(QStringLiteral("serif")) : QFont();
    if (serif) f.setStyleHint(QFont::Serif);
    f.setPixelSize(pixels);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

// The round mark beside the speaker's name: a folded map for the Zizadoruv, a hammer for anyone else.
class BannerMark : public QWidget {
public:
    explicit BannerMark(const QString& symbol, QWidget* parent) : QWidget(parent) {
        setFixedSize(34, 34);
        setProperty("symbol", symbol);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(rgb(1.0, 0.82, 0.5, 0.22));
        p.drawEllipse(rect());
        p.setBrush(rgb(1.0, 0.85, 0.6));
        p.translate(width() / 2.0, height() / 2.0);
        if (property("symbol").toString() == QStringLiteral("map.fill")) {
            // Three panels of a folded map.
            for (int i = 0; i < 3; ++i) {
                const double x0 = -7.5 + i * 5.0;
                const double lift = (i % 2) ? 1.5 : -1.5;
                QPolygonF panel({QPointF(x0, -5 + lift), QPointF(x0 + 5, -5 - lift), QPointF(x0 + 5, 6 - lift),
                                 QPointF(x0, 6 + lift)});
                p.drawPolygon(panel);
            }
        } else {
            p.rotate(-40);
            p.drawRoundedRect(QRectF(-1.2, -3, 2.4, 11), 1, 1);  // handle
            p.drawRoundedRect(QRectF(-6, -7, 12, 4.5), 1, 1);    // head
        }
    }
};

// The rounded plate the line sits on.
class BannerPlate : public QWidget {
public:
    explicit BannerPlate(QWidget* parent) : QWidget(parent) {
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(rgb(0, 0, 0, 0.5));
        shadow->setBlurRadius(18);
        shadow->setOffset(0, 6);
        setGraphicsEffect(shadow);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath plate;
        plate.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 14, 14);
        p.fillPath(plate, rgb(0.11, 0.09, 0.07, 0.92));
        p.setPen(QPen(rgb(0.85, 0.68, 0.42, 0.35), 1));
        p.drawPath(plate);
    }
};

// One banner: a frameless, non-focusing window holding the plate, which types its line out.
class BannerCard : public QWidget {
public:
    BannerCard(const BannerLine& line, bool clickThrough)
        : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                               Qt::Tool | (clickThrough ? Qt::WindowTransparentForInput : Qt::WindowFlags())),
          characters_(bannerCharacters(line.text)) {
        setObjectName(QStringLiteral("zizadoruvBanner"));
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setFocusPolicy(Qt::NoFocus);
        if (clickThrough) setAttribute(Qt::WA_TransparentForMouseEvents);

        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(6, 6, 6, 6);
        auto* plate = new BannerPlate(this);
        outer->addWidget(plate);

        auto* column = new QVBoxLayout(plate);
        column->setContentsMargins(18, 14, 18, 14);
        column->setSpacing(10);

        auto* head = new QHBoxLayout;
        head->setSpacing(12);
        head->setAlignment(Qt::AlignTop);
        const bool isGuide = line.speaker == zizadoruvSpeaker;
        head->addWidget(new BannerMark(isGuide ? QStringLiteral("map.fill") : QStringLiteral("hammer.fill"), plate), 0,
                        Qt::AlignTop);

        auto* words = new QVBoxLayout;
        words->setSpacing(3);
        auto* speaker = new QLabel(plate);
        speaker->setObjectName(QStringLiteral("speaker"));
        speaker->setTextFormat(Qt::PlainText);
        speaker->setText(line.speaker.toUpper());
        QFont speakerFont = pixelFont(11, QFont::DemiBold);
        speakerFont.setLetterSpacing(QFont::AbsoluteSpacing, 1.4);
        speaker->setFont(speakerFont);
        speaker->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(rgb(1.0, 0.84, 0.58, 0.85))));
        words->addWidget(speaker);

        text_ = new QLabel(plate);
        text_->setObjectName(QStringLiteral("line"));
        text_->setTextFormat(Qt::PlainText);
        text_->setWordWrap(true);
        text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        text_->setFont(pixelFont(14, QFont::Normal, true, true));
        text_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(rgb(1, 1, 1, 0.95))));
        text_->setProperty("fullText", line.text);
        words->addWidget(text_);
        head->addLayout(words, 1);
        column->addLayout(head);

        if (line.isQuestion()) {
            auto* buttons = new QHBoxLayout;
            buttons->setSpacing(8);
            buttons->addStretch(1);
            const QString style = QStringLiteral(
                                      "QPushButton { color: %1; background: %2; border: 1px solid %3; "
                                      "border-radius: 11px; padding: 5px 12px; }")
                                      .arg(cssColor(rgb(1.0, 0.88, 0.68)), cssColor(rgb(1.0, 0.82, 0.5, 0.18)),
                                           cssColor(rgb(1.0, 0.84, 0.58, 0.5)));
            for (const BannerAction& action : line.actions) {
                QString label = action.label;
                auto* button = new QPushButton(label.replace(QLatin1Char('&'), QStringLiteral("&&")), plate);
                button->setProperty("label", action.label);
                button->setFocusPolicy(Qt::NoFocus);
                button->setFlat(true);
                button->setCursor(Qt::PointingHandCursor);
                button->setFont(pixelFont(12, QFont::DemiBold));
                button->setStyleSheet(style);
                QObject::connect(button, &QPushButton::clicked, button, [fn = action.fn] {
                    if (fn) fn();
                });
                buttons->addWidget(button);
            }
            column->addLayout(buttons);
        }
        column->addStretch(1);

        // Measured with the whole line, so the card is tall enough before the typing starts.
        text_->setText(line.text);
    }

    // The height the whole line needs at this width.
    int neededHeight(int width) {
        layout()->activate();
        return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalSizeHint().height();
    }

    void enter(const QPoint& place) {
        text_->setText(QString());
        move(place - QPoint(0, ZizadoruvBanner::entranceRise));
        setWindowOpacity(0);
        QWidget::show();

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
        typewriter_->setInterval(int(std::lround(BannerQueue::typeTickSeconds * 1000)));
        QObject::connect(typewriter_, &QTimer::timeout, this, [this] { typeOn(); });
        typewriter_->start();
    }

    void leave() {
        if (typewriter_) typewriter_->stop();
        auto* fade = new QPropertyAnimation(this, "windowOpacity", this);
        fade->setDuration(ZizadoruvBanner::fadeOutMs);
        fade->setEndValue(0.0);
        QObject::connect(fade, &QPropertyAnimation::finished, this, [this] {
            hide();
            deleteLater();
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }

private:
    void typeOn() {
        typed_ = std::min(characters_.size(), typed_ + std::size_t(BannerQueue::charactersPerTick));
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

ZizadoruvBanner::ZizadoruvBanner(MainQueue& queue, ScreenArea area, QObject* parent)
    : QObject(parent), area_(std::move(area)), queue_(queue, *this) {}

ZizadoruvBanner::~ZizadoruvBanner() {
    if (card_) delete card_.data();
}

void ZizadoruvBanner::show(const QString& text, BannerActions actions, const QString& speaker) {
    queue_.show(BannerLine{text, std::move(actions), speaker});
}

std::optional<QRect> ZizadoruvBanner::screenArea() const { return area_ ? area_() : primaryScreenArea(); }

bool ZizadoruvBanner::presentCard(const BannerLine& line) {
    const std::optional<QRect> area = screenArea();
    if (!area || area->isEmpty()) return false;

    const int width = std::max(1, std::min(area->width() - sideRoom, maxWidth));
    const int least = line.isQuestion() ? questionHeight : plainHeight;
    const int most = std::max(least, int(std::floor(area->height() * maxHeightShare)));

    auto* card = new BannerCard(line, !line.isQuestion());
    const int height = std::clamp(card->neededHeight(width), least, most);
    card->setFixedSize(width, height);
    const QPoint place(area->x() + area->width() / 2 - width / 2, area->y() + topGap);
    card->enter(place);
    card_ = card;
    return true;
}

void ZizadoruvBanner::removeCard() {
    if (!card_) return;
    auto* old = static_cast<BannerCard*>(card_.data());
    card_ = nullptr;
    old->leave();
}

}  // namespace nb
