#pragma once
// The screen-model base: a screen's State computed from its stores, held in a Value.
//
// A screen model derives from ScreenModel<State>, computes the whole State from its stores in
// compute(), and names the store signals that make it stale with recomputeOn(). The widget
// renders state() and calls the model's actions; tests read state() without any widget.
// State needs operator== (defaulted is enough): a recomputation that changes nothing is dropped.

#include "platform/Notifications.h"
#include "ui/Value.h"

#include <QObject>

namespace nb::ui {

template <class State>
class ScreenModel : public QObject {
public:
    explicit ScreenModel(QObject* parent = nullptr) : QObject(parent) {}

    // The current state; computed on first use, so a derived constructor need not call compute().
    const Value<State>& state() const {
        if (!computed_) const_cast<ScreenModel*>(this)->refresh();
        return state_;
    }

    // Computes the state again now (after an action that changes no store, such as a view flag).
    void refresh() {
        computed_ = true;
        state_.set(compute());
    }

protected:
    virtual State compute() const = 0;

    // Recomputes whenever sender emits signal (any arguments are ignored).
    template <class Sender, class Signal>
    void recomputeOn(const Sender* sender, Signal signal) {
        QObject::connect(sender, signal, this, [this] {
            if (computed_) refresh();
        });
    }
    // Recomputes whenever the hub delivers the notice.
    void recomputeOn(NotificationHub& hub, const Notice<void>& notice) {
        hub.observe(notice, this, [this] {
            if (computed_) refresh();
        });
    }

private:
    Value<State> state_;
    bool computed_ = false;
};

}  // namespace nb::ui
