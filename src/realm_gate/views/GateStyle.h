#pragma once
// The gate's style kit: the look every gate screen (and the guide inside the gate) shares, built on the
// UI kit, whose palette (the realm's gold and dim gold on the parchment), framed field, gold check box
// and buttons the gate uses as they are. Here: the gate's type roles, framed door buttons, the
// Zizadoruv's italic serif lines, small tracked captions, an ornamental divider and the gold capsule of
// a screen's main action.
//
// The pieces hold no state of their own beyond what they show; a screen connects to their clicked()
// signals. Each keeps what it shows readable (frames, colours, symbol names), so tests check pieces by
// property, not by pixels.

#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

namespace nb::gate {

// The gate's type roles.
namespace type {
inline constexpr ui::TextStyle doorTitlePrimary{15, QFont::DemiBold};
inline constexpr ui::TextStyle doorTitle{14, QFont::DemiBold};
inline constexpr ui::TextStyle doorSubtitle{11.5};
inline constexpr ui::TextStyle commit{13, QFont::DemiBold};
// The gate's header: its title, its Back button and its settings symbol.
inline constexpr ui::TextStyle headerTitle{11, QFont::DemiBold, ui::Design::Default, false, 2};
inline constexpr ui::TextStyle headerButton{11.5};
inline constexpr ui::TextStyle headerSymbol{12};
// A character card: the name and the title under it.
inline constexpr ui::TextStyle cardName{12, QFont::DemiBold};
inline constexpr ui::TextStyle cardTitle{10, QFont::Normal, ui::Design::Default, true};
}  // namespace type

// A framed door: a title on one row and a line of explanation that wraps and is never cut. A primary
// door has a larger title, a stronger gold frame and an arrow at its trailing edge. The whole frame is
// the click target.
class GateButton : public QAbstractButton {
    Q_OBJECT
public:
    GateButton(const QString& title, const QString& subtitle, bool primary = false, QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    bool isPrimary() const { return primary_; }
    ui::Frame frame() const;
    // The arrow at the trailing edge; only a primary door has one.
    QWidget* arrow() const { return arrow_; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    bool primary_;
    QLabel* title_;
    QLabel* subtitle_;
    QWidget* arrow_ = nullptr;
};

// A line spoken by the Zizadoruv: italic serif, white at 92 %, wrapping onto every line it needs.
QLabel* makeWiz(const QString& text, QWidget* parent = nullptr);

// A caption above a group, shown as given (the screens pass capitals): gold at 80 % when prominent,
// else white at 55 %.
QLabel* makeSectionLabel(const QString& text, bool prominent = false, QWidget* parent = nullptr);

// A rule with a diamond in its middle: two one-point rules in the dim gold share the free width.
class OrnamentDivider : public QWidget {
    Q_OBJECT
public:
    explicit OrnamentDivider(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};

// The screen's main action: a gold capsule. Disabled, it fades, ignores clicks and tells why in its
// tooltip (the disabled hint); enabled, it has no tooltip.
class CommitButton : public QAbstractButton {
    Q_OBJECT
public:
    CommitButton(const QString& title, const QString& disabledHint = {}, QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setDisabledHint(const QString& hint);
    QString disabledHint() const { return disabledHint_; }
    ui::Frame frame() const;
    QColor textColour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    void changeEvent(QEvent* event) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void showHint();

    QString title_;
    QString disabledHint_;
};

}  // namespace nb::gate
