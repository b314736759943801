#pragma once
// A current value with change observers: the small reactive cell screens are built from.
//
// set() with a value equal to the current one is dropped, so observers hear only real changes
// and a widget fed from a store that saves every keystroke is not disturbed by its own echo.
// Observers belong to a context object and go away with it; an observer added or removed while
// a change is delivered takes effect at once (a removed one is not called, an added one waits
// for the next change). An observer may set the value again: every observer then ends with the
// newest value, and the older delivery stops. Main thread only, like the widgets it feeds.

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace nb::ui {

template <class T>
class Value {
public:
    using Observer = std::function<void(const T&)>;
    using Token = std::uint64_t;

    Value() = default;
    explicit Value(T initial) : current_(std::move(initial)) {}
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;

    const T& current() const { return current_; }

    // Takes the value and tells the observers; nothing happens when it equals the current one.
    // Returns whether the value changed.
    bool set(T value) {
        if (value == current_) return false;
        current_ = std::move(value);
        ++generation_;
        notify();
        return true;
    }

    // Calls fn with every later change while context lives.
    Token observe(QObject* context, Observer fn) const {
        const Token token = next_++;
        observers_.push_back({token, context, context != nullptr, std::move(fn)});
        return token;
    }
    // As observe(), and calls fn with the current value at once (the way a widget takes its first state).
    Token bind(QObject* context, Observer fn) const {
        fn(current_);
        return observe(context, std::move(fn));
    }
    void remove(Token token) const {
        for (Entry& e : observers_)
            if (e.token == token) e.fn = nullptr;
    }

private:
    struct Entry {
        Token token;
        QPointer<QObject> context;
        bool hadContext;
        Observer fn;
    };

    bool alive(const Entry& e) const { return e.fn && (!e.hadContext || e.context); }

    void notify() {
        // By token rather than by position: observers may come and go while one is called.
        const Token last = next_;
        const T value = current_;  // a copy: an observer may set the value again
        const std::uint64_t generation = generation_;
        ++depth_;
        // An observer that sets a newer value has had it delivered to everyone: this older one stops.
        for (std::size_t i = 0; i < observers_.size() && generation == generation_; ++i) {
            if (observers_[i].token >= last || !alive(observers_[i])) continue;
            Observer fn = observers_[i].fn;
            fn(value);
        }
        // Only the outermost delivery compacts, so a nested one never shifts the list under it.
        if (--depth_ == 0) std::erase_if(observers_, [this](const Entry& e) { return !alive(e); });
    }

    T current_{};
    mutable std::vector<Entry> observers_;
    mutable Token next_ = 1;
    int depth_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace nb::ui
