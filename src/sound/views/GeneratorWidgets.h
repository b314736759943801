#pragma once
// The generator screen's own small widgets: the round volume step button, the live waveform strip, the
// mode chip with its ON/OFF pill, the band tab, and number fields bound to the screen's state.

#include "sound/BinauralModel.h"
#include "sound/GeneratorScreenModel.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPainterPath>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <span>

namespace nb {

// The generator's accent, its volume colour.
inline const QColor volColor = ui::palette::accent;
// The colour of a brain-wave band by key.
QColor bandColour(const QString& key);

// A round "-" or "+" button; a click flashes it (filled, glowing, enlarged) for 0.16 s.
class CircleVolButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int flashMs = 160;
    explicit CircleVolButton(const QString& symbol, QWidget* parent = nullptr);
    bool flashing() const { return flash_; }
    QSize sizeHint() const override { return {20, 20}; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    bool flash_ = false;
};

// The live trace of the session's left channel, or two slow travelling curves while nothing plays.
// Redrawn by a main-thread timer at most 30 times a second (15 while idle); the engine's visual buffer
// is copied under its lock, never touched by the audio thread's schedule. The idle curves are periodic,
// so each is stroked once per size into a strip one period wider than the view and every tick shows the
// strip shifted: an idle tick costs two small copies, not two antialiased strokes (whose many spans
// Qt's raster engine shares out to its thread pool, waking every pooled thread at every redraw).
class WaveformView : public QWidget {
    Q_OBJECT
public:
    static constexpr int intervalMs = 34;  // under 30 redraws a second
    // The slow idle curves move about three points a redraw at 15 a second (the wallpaper's own rate):
    // every redraw of a window wakes the X connection's threads four or five times, so the idle view
    // redraws no more often than that.
    static constexpr int idleIntervalMs = 67;
    explicit WaveformView(BinauralModel& model, QWidget* parent = nullptr);

    static QPainterPath livePath(std::span<const float> samples, QSizeF size);
    static QPainterPath idlePath(double t, double dir, QSizeF size);

protected:
    void paintEvent(QPaintEvent*) override;
    void showEvent(QShowEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void paintIdle(QPainter& painter, double t);

    BinauralModel& model_;
    QTimer timer_;
    std::array<QImage, 2> idleStrips_;  // the purple curve (dir +1), then the pink one (dir −1)
    QSizeF idleStripsSize_;             // the view's size they were drawn for
};

// A mode chip: symbol, bold title, a flexible space and an "ON"/"OFF" pill, on a rounded rectangle.
class ModeChip : public QAbstractButton {
    Q_OBJECT
public:
    ModeChip(const QString& title, const QString& symbol, QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString title_;
    bool on_ = false;
};

// A band tab: the band's name over its label, framed in the band's colour while active.
class BandTabButton : public QAbstractButton {
    Q_OBJECT
public:
    BandTabButton(const QString& key, const QString& name, const QString& label, QWidget* parent = nullptr);
    void setActive(bool active);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;  // the whole label as a tooltip where it is cut
    void paintEvent(QPaintEvent*) override;

private:
    QRectF innerRect() const;
    QString shownLabel() const;
    QString key_, name_, label_;
    bool active_ = false;
};

// A number field shown from the state: while it has the focus the user's text stands as typed (the
// store may save on every keystroke), and when the edit ends it shows the state's text again. Every
// user edit goes to `edited` with the whole text.
void bindTypedField(QLineEdit* field, const ui::Value<GeneratorState>& state,
                    std::function<QString(const GeneratorState&)> text, std::function<void(const QString&)> edited);
// A rounded-border field of the width, text at the right.
QLineEdit* makeNumberField(int width, const QString& placeholder, const QString& name);

}  // namespace nb
