#pragma once
// The guide's own pieces, on the gate's style kit: the Onward capsule and the cards (area tiles,
// rhythm cards and borrow offers). Its spoken lines, fields and capsules are the gate's; its pill and
// plain buttons are the UI kit's (ui/Buttons.h), as are the portrait and its hat (ui/Portrait.h).
// Every element keeps what it shows readable, so tests check properties.

#include "realm_gate/views/GateStyle.h"
#include "ui/Portrait.h"

#include <QAbstractButton>
#include <QLabel>

namespace nb::ui {
class SymbolView;
}

namespace nb::guide {

// "Onward" with its arrow: gold capsule; disabled it fades to 6 %, 18 % and 35 % and ignores clicks.
class OnwardButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr const char* arrowSymbol = "arrow.forward";
    explicit OnwardButton(QWidget* parent = nullptr);
    ui::Frame frame() const;
    QColor textColour() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A card that is a button: a symbol, then a title over an optional wrapping subtitle, on a rounded
// rectangle; the whole card is the click target. Area tiles, rhythm cards and borrow offers.
class GuideCard : public QAbstractButton {
    Q_OBJECT
public:
    struct Look {
        ui::Frame frame;
        ui::TextStyle titleStyle;
        QColor titleColour;
        ui::TextStyle subtitleStyle;
        QColor subtitleColour;
        double symbolPoints = 12;
        int padding = 9;
        int spacing = 8;
    };

    GuideCard(const QString& symbol, const QString& title, const QString& subtitle, const Look& look,
              QWidget* parent = nullptr);

    QString title() const;
    QString subtitle() const;
    // An empty subtitle hides its line.
    void setTexts(const QString& title, const QString& subtitle);
    void setSymbol(const QString& name, const QColor& colour);
    QString symbol() const;
    void setFrame(const ui::Frame& frame);
    const ui::Frame& frame() const { return look_.frame; }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    Look look_;
    ui::SymbolView* symbol_;
    QLabel* title_;
    QLabel* subtitle_;
};

}  // namespace nb::guide
