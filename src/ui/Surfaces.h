#pragma once
// Surfaces: the card (a rounded panel that holds a column of content), the capsule (a tag or
// badge: text on a filled capsule) and the chip (a clickable capsule or rounded button with an
// optional symbol, lit or not).

#include "ui/Metrics.h"
#include "ui/Theme.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMargins>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace nb::ui {

// A filled, outlined rounded rectangle; an invalid colour leaves that part out.
struct Frame {
    QColor fill;
    QColor outline;
    double radius = 10;  // at least half the height makes a capsule
    double outlineWidth = 1;
};
// Draws the frame over rect (the outline inset by half its width, so it is not clipped).
void paintFrame(QPainter& painter, const QRectF& rect, const Frame& frame);
// The radius that turns a rounded rectangle into a capsule.
inline constexpr double capsule = 1e6;

class Card : public QWidget {
    Q_OBJECT
public:
    // The card's column, padded on every side; spacing between its items.
    explicit Card(QWidget* parent = nullptr, int padding = metric::cardPadding, int spacing = metric::cardSpacing);
    QVBoxLayout* column() const { return column_; }
    void setFrame(const Frame& frame);
    const Frame& frame() const { return frame_; }

    // The usual card of the dark scheme: raised white at 5 %, outlined white at 10 %, radius 12.
    static Frame standard();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* column_;
    Frame frame_ = standard();
};

// A tag: one line of plain text on a capsule, such as "ON", "CARRIER" or "set aside".
class Capsule : public QLabel {
    Q_OBJECT
public:
    Capsule(const QString& text, const TextStyle& style, const QColor& textColour, const Frame& frame,
            const QMargins& padding = QMargins(6, 2, 6, 2), QWidget* parent = nullptr);
    void setFrame(const Frame& frame);
    void setTextColour(const QColor& colour);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Frame frame_;
};

// A one-line text field on a framed rounded rectangle (the gate's and the guide's field): 13 points,
// white at 92 %, padded 10 by 7, filled white at 5 % and outlined in the dim gold at 22 %.
class FramedField : public QLineEdit {
    Q_OBJECT
public:
    explicit FramedField(const QString& placeholder = {}, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// A screen's scrolling column: the content in a frameless area with its vertical bar always shown
// and no horizontal bar, the content as wide as the area.
QScrollArea* verticalScroll(QWidget* content);

// A one-point line across a screen between its parts (or down it, between columns), in the separator colour.
class Divider : public QWidget {
    Q_OBJECT
public:
    explicit Divider(QWidget* parent = nullptr) : Divider(Qt::Horizontal, parent) {}
    explicit Divider(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;
};

// How a chip looks in one of its two states.
struct ChipLook {
    Frame frame;
    QColor text;
    QFont::Weight weight = QFont::Normal;
};

// A clickable chip: an optional symbol and a title, on a capsule or rounded rectangle. It does not
// light itself: its owner sets selected() from the state it shows (clicked() reports the user).
class Chip : public QAbstractButton {
    Q_OBJECT
public:
    Chip(const QString& title, const QString& symbol = {}, const TextStyle& style = text::callout,
         QWidget* parent = nullptr);

    QString title() const { return title_; }
    void setTitle(const QString& title);
    void setSelected(bool selected);
    bool selected() const { return selected_; }
    void setLooks(const ChipLook& on, const ChipLook& off);
    void setPadding(const QMargins& padding);
    void setSymbol(const QString& name);

    // The accent chip: filled with the accent when lit, white text; quiet outline when not.
    static std::pair<ChipLook, ChipLook> accentLooks(const QColor& accent = palette::accent);
    // The guide's pill: gold when selected, white at 5 % when not.
    static std::pair<ChipLook, ChipLook> goldLooks();
    // A borderless button: no frame in either state, the text in one colour.
    static std::pair<ChipLook, ChipLook> plainLooks(const QColor& text = palette::primary);

    // Lets a title that does not fit be drawn smaller, down to the given share of its size, before
    // it is cut (1, the default: never smaller).
    void setSmallestTextScale(double scale);
    // The title as drawn: cut at its tail with an ellipsis when the chip is narrower than it.
    QString shownTitle() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    QRect titleRect() const;
    QFont titleFont() const;  // the look's font, made smaller where the title does not fit
    const ChipLook& look() const { return selected_ ? on_ : off_; }
    QFont fontFor(const ChipLook& look) const;

    QString title_;
    TextStyle style_;
    ChipLook on_, off_;
    QMargins padding_{12, 5, 12, 5};
    double smallestScale_ = 1;
    bool selected_ = false;
};

}  // namespace nb::ui
