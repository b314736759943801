#pragma once
// The look of a note's label on the wallpaper: font, colours, padding, rounded translucent
// background, shadow, outline, and the lines of a checklist with their boxes and file icons.
//
// Note text is plain text everywhere: the label's document is built with
// QTextCursor::insertText only, so markup in a note is shown as typed, never interpreted.
// Sizes are in pixels at device pixel ratio 1 (the stated point sizes used as pixel sizes).
// Main thread only (fonts and text documents).

#include "notes/NoteRecords.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;
class QTextDocument;

namespace nb {

class DesktopFiles;

namespace NoteStyle {

inline constexpr double maxLayoutWidth = 420;   // widest text area before wrapping
inline constexpr double marginWidth = 28;       // added to the fitted text, split evenly
inline constexpr double marginHeight = 16;
inline constexpr double backgroundAlpha = 0.72;
inline constexpr double cornerRadius = 9;
inline constexpr double shadowOpacity = 0.5;
inline constexpr double shadowRadius = 6;
inline constexpr double shadowDrop = 2;         // the shadow falls this far below the label
inline constexpr int textNoteMaxLines = 4;
inline constexpr double outlinePercent = 3.2;   // stroke width as a percentage of the font size
inline constexpr double outlineLuminanceThreshold = 0.45;
inline constexpr double fileIconFactor = 2.4;   // file icon height = font size × 2.4
inline constexpr double fileLinePadding = 8;    // file-checklist line height = icon height + 8
inline constexpr double iconAspectMin = 0.5;
inline constexpr double iconAspectMax = 1.8;
inline constexpr double doneTextAlpha = 0.55;
inline constexpr double reminderBorderWidth = 2.5;
// More characters than one shown line holds: a 420-point line of the smallest (13-pixel) font
// holds far fewer visible glyphs.
inline constexpr int charactersPerLineBound = 256;

inline const QString reminderMark = QStringLiteral("\U0001F514 ");
inline const QString openBox = QStringLiteral("\u2610 ");
inline const QString tickedBox = QStringLiteral("\u2611\uFE0E ");
inline const QString iconSpacer = QStringLiteral("  ");

// Rows of the style tables, each index clamped to the nearest valid row.
int sizeRow(const WallNote& note);       // into NoteStore::noteFontSizes
int fontRow(const WallNote& note);       // into NoteStore::noteFonts
int colorRow(const WallNote& note);      // into NoteStore::noteColors
int textColorRow(const WallNote& note);  // into NoteStore::noteTextColors

// The note's font size in pixels: 13, 17 or 24.
int pixelSize(const WallNote& note);
// The note's font: the family of its font row when one is installed (or a like family that
// is), else the medium system font; always at the note's pixel size.
QFont font(const WallNote& note);
// The installed family that stands in for a font row, or nothing (the system font).
std::optional<QString> familyForRow(int row);
// The medium-weight system font at the given pixel size.
QFont systemFont(int pixelSize);

QColor textColor(const WallNote& note);
// The background palette colour at the background opacity.
QColor backgroundColor(const WallNote& note);
// 0.299 r + 0.587 g + 0.114 b of the colour's sRGB components.
double luminance(const QColor& color);
// The outline stroke for a text colour: white on dark text (luminance ≤ 0.45), else black.
QColor outlineColor(const QColor& text);
QColor reminderBorderColor();

// Lines shown at most: 4 for a text note, items + 2 for a checklist.
int maxLines(const WallNote& note);
// The fixed height of every line of a checklist with at least one file item; else nothing.
std::optional<double> fixedLineHeight(const WallNote& note);
// Width ÷ height of a file icon as drawn: the image's ratio clamped to 0.5 … 1.8 (1 without height).
double iconAspect(QSizeF imageSize);
// The characters of one piece of a note's text (its text or an item's) that a label lays out:
// enough for every line the label can show (its line limit, and no more lines than fit in the
// tallest rendered image), each at most charactersPerLineBound long. The rest could never show.
int shownCharacterLimit(const WallNote& note);

// The note's label draws the file's icon: a checklist with a line for the path.
bool showsFile(const WallNote& note, const QString& path);
// The note's content with its fonts, colours, alignment and file icons (from `files`), laid out
// for the maximum width; each piece of text cut at shownCharacterLimit. The caller owns the
// document.
std::unique_ptr<QTextDocument> document(const WallNote& note, DesktopFiles& files);

}  // namespace NoteStyle

// A note's label, fitted to its content: the text area of the widest shown line (at most
// 420 wide) and the height of the lines it may show, grown by the margin. Paints itself.
class NoteLabel {
public:
    // Room kept around a rendered label for its shadow.
    static constexpr double shadowMargin = 12;
    // The tallest rendered image, in device pixels; a taller label is cut at its foot.
    static constexpr int maxRenderPixels = 16384;

    explicit NoteLabel(const WallNote& note, DesktopFiles& files);

    QSizeF size() const { return size_; }
    int lineCount() const { return lineCount_; }    // lines of the laid-out content
    int shownLines() const { return shownLines_; }  // at most NoteStyle::maxLines
    // Laid out at the label's fitted width.
    QTextDocument& document() const;

    // The due-reminder border (the note overlay and edit overlay set it after styling).
    void setReminderBorder(bool on) { reminderBorder_ = on; }

    // Paints background, text and border with the label's top-left corner at `topLeft`
    // (no shadow: a shadow needs a blur, which render() does once).
    void paint(QPainter& painter, QPointF topLeft) const;
    // The label with its shadow on a transparent image of (size + 2 × shadowMargin) at the
    // given device pixel ratio (at most maxRenderPixels high); the label's top-left corner is
    // at (shadowMargin, shadowMargin).
    QImage render(qreal devicePixelRatio) const;
    // The pixel size of what render() gives at that ratio for a label of that frame size.
    static QSize renderSize(QSizeF size, qreal devicePixelRatio);

private:
    std::shared_ptr<QTextDocument> document_;
    QColor background_;
    QSizeF size_;
    double fittedWidth_ = 0;
    double textHeight_ = 0;
    int lineCount_ = 0;
    int shownLines_ = 0;
    bool reminderBorder_ = false;
};

namespace NoteStyle {

// The index of the checklist item under a point of a label `labelHeight` high, the point
// given with y up from the label's bottom edge. The label's height is cut into equal rows
// (title line first when the title is not empty); none on the title or off the label.
std::optional<int> checklistIndex(const WallNote& note, double labelHeight, double yUp);

}  // namespace NoteStyle

}  // namespace nb
