#pragma once
// The speech banner's rules without its window: which line is on screen, which lines wait, when a
// card hides and when the next one follows. The window side (ZizadoruvBanner) only draws cards.
//
// A plain line replaces the plain line on screen at once; while a question (a line with buttons)
// is open, later lines wait in order and follow one by one, each 0.8 s after the card before it
// left. A card leaves when one of its buttons is pressed (its callback runs first) or when its
// hide delay runs out (60 s for a question). Main thread, except show(), which any thread may call.

#include "platform/Graphemes.h"
#include "platform/MainQueue.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

namespace nb {

// One button of a banner: its label and what it does.
struct BannerAction {
    QString label;
    std::function<void()> fn;
};
using BannerActions = std::vector<BannerAction>;

inline const QString zizadoruvSpeaker = QStringLiteral("The Zizadoruv");

struct BannerLine {
    QString text;
    BannerActions actions;
    QString speaker = zizadoruvSpeaker;

    bool isQuestion() const { return !actions.empty(); }
};

// The first n characters of a text split into its characters (graphemes()), as the banner types them.
QString bannerPrefix(const std::vector<QString>& characters, std::size_t n);

// Draws cards for the queue.
class BannerPresenter {
public:
    virtual ~BannerPresenter() = default;
    // Puts a new card on screen for the line (whose actions already end the card when pressed);
    // false when there is no screen to show it on: the line is then dropped.
    virtual bool presentCard(const BannerLine& line) = 0;
    // Fades the card on screen out (0.6 s) and drops it; nothing when none is on screen.
    virtual void removeCard() = 0;
};

class BannerQueue : public QObject {
    Q_OBJECT
public:
    static constexpr double gapSeconds = 0.8;
    static constexpr double questionSeconds = 60;
    static constexpr double typeTickSeconds = 0.016;
    static constexpr int charactersPerTick = 2;

    // How long a card stays: 60 s with buttons, else max(9, 4 + 0.06 × characters) seconds.
    static double hideDelay(const BannerLine& line);

    BannerQueue(MainQueue& queue, BannerPresenter& presenter, QObject* parent = nullptr);

    // Shows or queues the line once the main queue reaches it (so the caller's current work ends
    // first). Safe from any thread with the process's main queue.
    void show(BannerLine line);
    // The same, now, on the main thread.
    void showNow(BannerLine line);

    // The card leaves and, with lines waiting, the next one follows after the gap.
    void dismiss();
    // The card leaves; the waiting lines stay where they are.
    void dismissCurrentOnly();

    bool cardShown() const { return cardShown_; }
    bool questionShown() const { return cardShown_ && currentHasActions_; }
    // A queued line is on its way (the 0.8 s gap after a card left).
    const std::deque<BannerLine>& waiting() const { return waiting_; }

private:
    void present(BannerLine line);
    void scheduleNext();
    BannerLine withClosingActions(BannerLine line, std::uint64_t card);

    MainQueue& queue_;
    BannerPresenter& presenter_;
    std::deque<BannerLine> waiting_;
    bool cardShown_ = false;
    bool currentHasActions_ = false;
    bool inFlight_ = false;
    std::uint64_t card_ = 0;  // the card on screen; raising it cancels the pending hide
};

}  // namespace nb
