#pragma once
// The theme: the one table of text styles, the dark scheme and the label helpers every screen uses
// (the colours are the palette's, ui/Palette.h).
//
// Sizes in the screens' descriptions are points of a 72-per-inch canvas, one point to one
// logical pixel: fonts are set by pixel size (never by point size, which would follow the
// display's DPI), rounded to whole pixels. Named styles come from the table in ui::text, which
// names every role that recurs; a one-off size is a TextStyle written where it is used.

#include "ui/Palette.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QString>

class QWidget;

namespace nb::ui {

// The dark colour scheme as a QPalette, for a window and the standard widgets inside it.
QPalette darkPalette();

// Gives the whole application the studio's look, once at start before any window is made: the
// dark palette and the studio's style, so menus, pop-ups, tooltips and dialogs that no screen
// styles (a tray menu, a combo box's list, a message box) match the screens. A file dialog that
// a desktop portal draws stays the platform's own.
void applyStudioTheme();

enum class Design { Default, Serif, Monospaced };

struct TextStyle {
    double points = 13;
    QFont::Weight weight = QFont::Normal;
    Design design = Design::Default;
    bool italic = false;
    double tracking = 0;  // extra space between letters, in points

    QFont font() const;
    int pixelSize() const;
    TextStyle weighted(QFont::Weight w) const {
        TextStyle s = *this;
        s.weight = w;
        return s;
    }
};

// The named text styles.
namespace text {
inline constexpr TextStyle largeTitle{26};
inline constexpr TextStyle title{22};
inline constexpr TextStyle title2{17};
inline constexpr TextStyle title3{15};
inline constexpr TextStyle headline{13, QFont::Bold};
inline constexpr TextStyle body{13};
inline constexpr TextStyle callout{12};
inline constexpr TextStyle subheadline{11};
inline constexpr TextStyle footnote{10};
inline constexpr TextStyle caption{10};
inline constexpr TextStyle caption2{10, QFont::Medium};
// The Zizadoruv's spoken lines.
inline constexpr TextStyle speech{13.5, QFont::Normal, Design::Serif, true};
// Small tracked capitals above a group.
inline constexpr TextStyle sectionLabel{10, QFont::DemiBold, Design::Default, false, 1.4};
// A quiet line under a control or a title: help, a description, an empty state.
inline constexpr TextStyle note{10.5};
// A door's explanation, a header's button, a pill.
inline constexpr TextStyle detail{11.5};
// The title of a card or of a row that is a card.
inline constexpr TextStyle cardTitle{12.5, QFont::DemiBold};
// The word on a small tag ("set aside").
inline constexpr TextStyle tag{9.5, QFont::DemiBold};
// Figures that count up or down, in even columns.
inline constexpr TextStyle counter{10, QFont::Normal, Design::Monospaced};
}  // namespace text

// Sets the colour a widget draws its text in (window text, text and button text roles).
void setTextColour(QWidget* widget, const QColor& colour);

// Sets a tooltip that shows the text as written: Qt shows a tooltip as rich text when the text
// looks like markup, so such a text is escaped first.
void setPlainToolTip(QWidget* widget, const QString& text);

// For a widget that draws its text shortened: on a tooltip event, when the widget has no tooltip
// of its own and the shown text is not the whole text, shows the whole text. True when it did.
bool showWholeTextTip(QWidget* widget, QEvent* event, const QString& whole, const QString& shown);

// A label showing text as plain text (never guessed rich text) in a style and colour.
QLabel* makeLabel(const QString& text, const TextStyle& style, const QColor& colour = palette::primary,
                  QWidget* parent = nullptr);
// The same, wrapping onto as many lines as it needs.
QLabel* makeWrappingLabel(const QString& text, const TextStyle& style, const QColor& colour = palette::primary,
                          QWidget* parent = nullptr);

// A label of one line that cuts its text at the tail with an ellipsis when it is narrower than the
// text; text() keeps the whole text. Plain text only.
class TruncatingLabel : public QLabel {
    Q_OBJECT
public:
    TruncatingLabel(const QString& text, const TextStyle& style, const QColor& colour = palette::primary,
                    QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;
    // Where the text is cut: at its tail (the default) or in its middle, which keeps a file name's
    // beginning and its extension.
    void setElideMode(Qt::TextElideMode mode);
    // The text as drawn: cut with an ellipsis when the label is narrower than it.
    QString shownText() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    Qt::TextElideMode elideMode_ = Qt::ElideRight;
};

}  // namespace nb::ui
