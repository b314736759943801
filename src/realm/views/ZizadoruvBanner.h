#pragma once
// The Zizadoruv's speech banner: a small card at the top centre of the main screen that types out
// one line under a speaker's name, with optional answer buttons. It never takes the keyboard focus,
// stays above ordinary windows, and lets clicks through while it has no buttons.
//
// The queue rules live in BannerQueue (ZizadoruvBannerQueue.h); this class only makes the windows.
// Every text is plain text.

#include "platform/MainQueue.h"
#include "realm/ZizadoruvBannerQueue.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace nb {

class ZizadoruvBanner : public QObject, public BannerPresenter {
    Q_OBJECT
public:
    // The main screen's visible area in Qt's space, or nothing when there is no screen.
    using ScreenArea = std::function<std::optional<QRect>()>;

    static constexpr int maxWidth = 560;
    static constexpr int sideRoom = 80;      // the card is at most the visible width less this
    static constexpr int plainHeight = 110;  // the least height of a card, without and with buttons
    static constexpr int questionHeight = 150;
    static constexpr double maxHeightShare = 0.6;  // of the visible height, for long lines
    static constexpr int topGap = 24;        // below the top of the visible area
    static constexpr int entranceRise = 12;
    static constexpr int entranceMs = 450;
    static constexpr int fadeOutMs = 600;

    // An empty `area` means the primary screen.
    explicit ZizadoruvBanner(MainQueue& queue, ScreenArea area = {}, QObject* parent = nullptr);
    ~ZizadoruvBanner() override;

    // Shows the line now when no question is open, else queues it. Any thread; returns at once.
    void show(const QString& text, BannerActions actions = {}, const QString& speaker = zizadoruvSpeaker);

    BannerQueue& queue() { return queue_; }
    // The card window on screen, if any (tests look at its children).
    QWidget* card() const { return card_; }

    // BannerPresenter
    bool presentCard(const BannerLine& line) override;
    void removeCard() override;

private:
    std::optional<QRect> screenArea() const;

    ScreenArea area_;
    BannerQueue queue_;
    QPointer<QWidget> card_;
};

}  // namespace nb
