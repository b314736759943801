#include "realm/ZizadoruvBannerQueue.h"

#include <QPointer>

#include <algorithm>

namespace nb {


QString bannerPrefix(const std::vector<QString>& characters, std::size_t n) {
    QString out;
    n = std::min(n, characters.size());
    for (std::size_t i = 0; i < n; ++i) out += characters[i];
    return out;
}

double BannerQueue::hideDelay(const BannerLine& line) {
    if (line.isQuestion()) return questionSeconds;
    return std::max(9.0, 4.0 + 0.06 * double(characterCount(line.text)));
}

BannerQueue::BannerQueue(MainQueue& queue, BannerPresenter& presenter, QObject* parent)
    : QObject(parent), queue_(queue), presenter_(presenter) {}

void BannerQueue::show(BannerLine line) {
    // The process's queue hands zero-delay work over through a queued call, so any thread may post.
    queue_.post(this, [this, line = std::move(line)]() mutable { showNow(std::move(line)); });
}

void BannerQueue::showNow(BannerLine line) {
    // A question that came in the gap waits for the line in flight instead of being replaced by it.
    if (questionShown() || (inFlight_ && line.isQuestion())) {
        waiting_.push_back(std::move(line));
        return;
    }
    present(std::move(line));
}

BannerLine BannerQueue::withClosingActions(BannerLine line, std::uint64_t card) {
    QPointer<BannerQueue> self(this);
    for (BannerAction& action : line.actions) {
        action.fn = [self, card, original = std::move(action.fn)] {
            if (original) original();
            // Only the card whose button it is leaves (a fading card's button changes nothing).
            if (self && self->cardShown_ && self->card_ == card) self->dismiss();
        };
    }
    return line;
}

void BannerQueue::present(BannerLine line) {
    dismissCurrentOnly();
    currentHasActions_ = line.isQuestion();
    const std::uint64_t card = ++card_;
    const double delay = hideDelay(line);
    if (!presenter_.presentCard(withClosingActions(std::move(line), card))) {
        // No screen: this line is lost, but the lines behind it still come.
        currentHasActions_ = false;
        if (!waiting_.empty()) scheduleNext();
        return;
    }
    cardShown_ = true;
    queue_.after(delay, this, [this, card] {
        if (cardShown_ && card_ == card) dismiss();
    });
}

void BannerQueue::dismissCurrentOnly() {
    ++card_;  // the pending hide of the old card no longer matches
    currentHasActions_ = false;
    if (!cardShown_) return;
    cardShown_ = false;
    presenter_.removeCard();
}

void BannerQueue::dismiss() {
    dismissCurrentOnly();
    if (!waiting_.empty()) scheduleNext();
}

void BannerQueue::scheduleNext() {
    if (inFlight_) return;
    inFlight_ = true;
    queue_.after(gapSeconds, this, [this] {
        inFlight_ = false;
        if (waiting_.empty()) return;
        BannerLine next = std::move(waiting_.front());
        waiting_.pop_front();
        present(std::move(next));
    });
}

}  // namespace nb
