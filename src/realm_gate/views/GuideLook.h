#pragma once
// The guide's look, on the gate's style kit: the Zizadoruv's portrait and spoken lines, the field,
// the pill, the plain text buttons, the Onward capsule and the cards (area tiles, rhythm cards and
// borrow offers). The palette is the realm's gold and dim gold; the portrait and its hat are the UI
// kit's (ui/Portrait.h). Every element keeps what it shows readable, so tests check properties.

#include "realm_gate/views/GateStyle.h"
#include "ui/Portrait.h"

#include <QAbstractButton>
#include <QLabel>

namespace nb::ui {
class SymbolView;
}

namespace nb::guide {

// The spoken line (`GuideSpeech`): 13.5-point italic serif, white at 92 %, growing in height as it wraps.
QLabel* makeSpeech(const QString& text, QWidget* parent = nullptr);

// The one-line field (`GuideField`): 13 points, white at 92 %, on the framed rounded rectangle.
gate::GateField* makeField(const QString& placeholder, QWidget* parent = nullptr);

// The pill (`GuidePill`): 11.5 points, semibold on gold when selected, regular on white at 5 % when
// not, padded 10 by 5 either way. Its owner sets selected() from the state it shows.
ui::Chip* makePill(const QString& title, bool selected = false, QWidget* parent = nullptr);

// A button of plain text (and a leading symbol), without a frame.
ui::Chip* makeTextButton(const QString& title, const QString& symbol, const ui::TextStyle& style, const QColor& colour,
                         const QMargins& padding, QWidget* parent = nullptr);

// A row's remove button: "xmark.circle" at 12 points, white at 35 %, in a 20-point square.
ui::Chip* makeRemoveButton(QWidget* parent = nullptr);

// The guide's capsule of a phase's main action ("Yes — walk with me", "Write it down", "Set out").
gate::CommitButton* makeCapsule(const QString& title, QWidget* parent = nullptr);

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
