/*
 * Builds a table from symbol names to small vector drawings, each a callable that paints with a
 * given painter and colour. The coordinates belong to a grid of about 16 by 16 units with its
 * centre at (8, 8) and y growing downwards, and nothing here fits them to an icon's size, so that
 * mapping must already be on the painter. Path helpers build marks and bodies, the pen and brush
 * helpers set the painter's state, and the family functions combine them into entries through one
 * Adder. The first call of table() runs the family functions and keeps the result for later calls.
 * Shapes leave their pen and brush behind, and some a moved transform, so a painter that is used
 * further needs its state saved around them.
 */
#include "ui/SymbolShapes.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace nb::ui::symbols {
namespace {

QPen line(const QColor& c, double width = 1.5) { return QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

// Sets state only and draws nothing. It stays in force until the next helper or setPen, so shapes
// that mix lines and solid parts call outline() and fill() in turn.
void outline(QPainter& p, const QColor& c) {
    p.setPen(line(c));
    p.setBrush(Qt::NoBrush);
}
// With no pen the solid covers exactly its geometry, without the extra half line width that an
// outlined form has. Lines drawn after this stay invisible until a pen is set again.
void fill(QPainter& p, const QColor& c) {
    p.setPen(Qt::NoPen);
    p.setBrush(c);
}

// Marks as paths: stroked on their own, or cut out of a filled body.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (QPointF pt : points) {
        // The first point has to be a move: a fresh path starts at the origin, and a lineTo there
        // would draw a stray line from (0, 0). An empty list gives an empty path.
        first ? path.moveTo(pt) : path.lineTo(pt);
        first = false;
    }
    return path;
}
QPainterPath tickPath() { return polyline({QPointF(4.6, 8.3), QPointF(7, 10.7), QPointF(11.4, 5.6)}); }
// r is half the side of the cross: the default 2.6 runs from 5.4 to 10.6, which fits inside
// disc(), while the bare symbol passes 4.5 to fill more of the grid.
QPainterPath crossPath(double r = 2.6) {
    QPainterPath path = polyline({QPointF(8 - r, 8 - r), QPointF(8 + r, 8 + r)});
    // The second stroke is a subpath of its own; continuing the first one would join the two
    // diagonals along one side.
    path.addPath(polyline({QPointF(8 + r, 8 - r), QPointF(8 - r, 8 + r)}));
    return path;
}
QPainterPath forwardArrowPath() {
    QPainterPath path = polyline({QPointF(4.5, 8), QPointF(11, 8)});
    // The head is one polyline through the shaft's end (11, 8), so the tip gets a round join.
    path.addPath(polyline({QPointF(8.3, 5.3), QPointF(11, 8), QPointF(8.3, 10.7)}));
    return path;
}
QPainterPath minusPath(double r = 3) { return polyline({QPointF(8 - r, 8), QPointF(8 + r, 8)}); }
QPainterPath plusPath(double r = 3) {
    QPainterPath path = minusPath(r);
    path.addPath(polyline({QPointF(8, 8 - r), QPointF(8, 8 + r)}));
    return path;
}

// For open marks and for bodies. The brush has to be cleared because drawPath fills open paths
// too, and a brush left by fill() would turn a tick into a solid triangle.
void stroke(QPainter& p, const QColor& c, const QPainterPath& mark, double width = 1.6) {
    p.setPen(line(c, width));
    p.setBrush(Qt::NoBrush);
    p.drawPath(mark);
}

// Spans 2 to 14, so a 1.5 wide outline reaches from 1.25 to 14.75.
QPainterPath roundSquare() {
    QPainterPath path;
    path.addRoundedRect(QRectF(2, 2, 12, 12), 3, 3);
    return path;
}
// Radius 6.5 about (8, 8); stroked at 1.5 it reaches from 0.75 to 15.25, still inside the grid.
QPainterPath disc() {
    QPainterPath path;
    path.addEllipse(QRectF(1.5, 1.5, 13, 13));
    return path;
}

// An outlined body with a mark stroked inside it.
Shape outlinedWithMark(QPainterPath body, QPainterPath mark) {
    // The paths are captured by value because the parameters are gone by the time the shape is
    // painted.
    return [body, mark](QPainter& p, const QColor& c) {
        stroke(p, c, body, 1.5);
        stroke(p, c, mark);
    };
}
// A filled body with the mark cut out of it, so the mark shows what lies behind.
Shape filledWithMark(QPainterPath body, QPainterPath mark) {
    // A mark is a line without area, so it cannot be subtracted as it stands. The stroker turns it
    // into the region that a 1.8 wide round pen would cover, and that region is taken out of the
    // body.
    QPainterPathStroker stroker;
    stroker.setWidth(1.8);
    stroker.setCapStyle(Qt::RoundCap);
    stroker.setJoinStyle(Qt::RoundJoin);
    const QPainterPath shape = body.subtracted(stroker.createStroke(mark));
    // The cutting is done once, when the entry is made; painting only fills the finished path. The
    // mark is a true hole, so it needs no background colour.
    return [shape](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPath(shape);
    };
}

// Also the base of the badge calendars. It leaves the outline pen and no brush set, which a caller
// may go on drawing with.
void calendarBody(QPainter& p, const QColor& c) {
    outline(p, c);
    p.drawRoundedRect(QRectF(2, 3, 12, 11), 2, 2);
    // The line at 6.5 closes off the header; badges go in the space below it, down to 14.
    p.drawLine(QPointF(2, 6.5), QPointF(14, 6.5));
    p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 4));
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 4));
}

QPainterPath bellPath() {
    QPainterPath bell;
    bell.moveTo(2.5, 12);
    // The two curves mirror each other about x = 8 (2.5 and 13.5, 4 and 12, 3.5 and 12.5), so a
    // change to one side needs the same change on the other.
    bell.cubicTo(4, 10, 3.5, 3, 8, 3);
    bell.cubicTo(12.5, 3, 12, 10, 13.5, 12);
    // Closing draws the bell's straight lower rim from (13.5, 12) back to (2.5, 12).
    bell.closeSubpath();
    return bell;
}

QPainterPath heartPath() {
    QPainterPath heart;
    // Runs from the lower tip up the left side, through the dip at (8, 5) and down the right side.
    // The halves mirror about x = 8, and the last curve ends on the starting point, so the outline
    // has no gap.
    heart.moveTo(8, 14.5);
    heart.cubicTo(1, 10, 0.5, 4, 4.5, 3);
    heart.cubicTo(6.5, 2.5, 7.5, 4, 8, 5);
    heart.cubicTo(8.5, 4, 9.5, 2.5, 11.5, 3);
    heart.cubicTo(15.5, 4, 15, 10, 8, 14.5);
    return heart;
}

QPainterPath star(QPointF centre, double outer, double inner, int points = 5) {
    QPainterPath path;
    // Corners alternate between the outer and the inner radius, two for each point of the star, so
    // the angle step is pi / points: 36 degrees for five points, 45 for four.
    for (int i = 0; i < points * 2; ++i) {
        const double r = (i % 2) ? inner : outer;
        // Starting at -pi / 2 puts the first point at the top, as y grows downwards. For centre
        // (8, 8.5), outer 6.8 and inner 2.9, the first corner is (8, 1.7) and the next about (9.7,
        // 6.15).
        const double a = -std::numbers::pi / 2 + i * std::numbers::pi / points;
        const QPointF pt(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        i == 0 ? path.moveTo(pt) : path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Adds a family's names to the table: drawn shapes, and icon-theme names with a shape to fall back on.
struct Adder {
    // A reference, so the Adder must not outlive the table it fills; it is also what lets the
    // const methods below write entries.
    Table& table;
    // Leaves the entry's first part, the icon-theme name, empty. Assigning through the key means
    // that a name added twice keeps its later shape.
    void shape(const char* name, Shape s) const { table[QString::fromLatin1(name)] = Entry{{}, std::move(s)}; }
    void icon(const char* name, const char* freedesktop, Shape fallback) const {
        // Stores the theme name beside the drawn shape; the choice between the two is not made
        // here.
        table[QString::fromLatin1(name)] = Entry{QString::fromLatin1(freedesktop), std::move(fallback)};
    }
};

// Boxes and circles, empty, ticked, crossed, with a plus or a minus; the bare marks; notices.
void addMarks(const Adder& add) {
    // The lambda builds its path at each painting, whereas the outlinedWithMark and filledWithMark
    // entries hold theirs ready.
    add.shape("square", [](QPainter& p, const QColor& c) { stroke(p, c, roundSquare(), 1.5); });
    add.shape("checkmark.square.fill", filledWithMark(roundSquare(), tickPath()));
    add.shape("circle", [](QPainter& p, const QColor& c) { stroke(p, c, disc(), 1.5); });
    add.shape("checkmark.circle", outlinedWithMark(disc(), tickPath()));
    add.shape("checkmark.circle.fill", filledWithMark(disc(), tickPath()));
    add.shape("xmark.circle", outlinedWithMark(disc(), crossPath()));
    add.shape("xmark.circle.fill", filledWithMark(disc(), crossPath()));
    add.shape("plus.circle", outlinedWithMark(disc(), plusPath()));
    add.shape("plus.circle.fill", filledWithMark(disc(), plusPath()));
    add.shape("minus.circle", outlinedWithMark(disc(), minusPath()));
    add.shape("minus.circle.fill", filledWithMark(disc(), minusPath()));
    add.shape("largecircle.fill.circle", [](QPainter& p, const QColor& c) {
        stroke(p, c, disc(), 1.5);
        // stroke() has left a pen and no brush; fill() swaps them, so the dot is solid with a
        // radius of exactly 3.5, clear of the ring at 6.5.
        fill(p, c);
        p.drawEllipse(QPointF(8, 8), 3.5, 3.5);
    });
    add.shape("diamond.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 8), QPointF(8, 14.5), QPointF(1.5, 8)}));
    });
    // Bare marks have no body around them, so they are drawn larger than the defaults: this one
    // spans 3.5 to 12.5.
    add.shape("xmark", [](QPainter& p, const QColor& c) { stroke(p, c, crossPath(4.5)); });
    add.shape("plus", [](QPainter& p, const QColor& c) { stroke(p, c, plusPath(5)); });
    add.shape("minus", [](QPainter& p, const QColor& c) { stroke(p, c, minusPath(5)); });
    add.shape("info.circle", [](QPainter& p, const QColor& c) {
        stroke(p, c, disc(), 1.5);
        stroke(p, c, polyline({QPointF(8, 7.2), QPointF(8, 11.5)}), 1.5);
        fill(p, c);
        p.drawEllipse(QPointF(8, 4.8), 0.9, 0.9);
    });
    add.shape("exclamationmark.triangle.fill",
              filledWithMark(QPainterPath(polyline({QPointF(8, 1.5), QPointF(15, 14), QPointF(1, 14), QPointF(8, 1.5)})),
                             [] {
                                 // The bar and dot are built in a lambda that is called on the
                                 // spot, because the mark is needed as one path argument.
                                 QPainterPath mark = polyline({QPointF(8, 6), QPointF(8, 9.2)});
                                 // A segment 0.1 long becomes a round dot, as the 1.8 wide cutting
                                 // stroke adds a cap of radius 0.9 at both ends.
                                 mark.addPath(polyline({QPointF(8, 11.8), QPointF(8, 11.9)}));
                                 return mark;
                             }()));
    add.shape("circle.dotted", [](QPainter& p, const QColor& c) {
        fill(p, c);
        for (int i = 0; i < 12; ++i) {
            // Twelve dots, 30 degrees apart. Their centres lie 6.2 from the middle and their
            // radius is 0.8, so the ring reaches from 1 to 15.
            const double a = i * std::numbers::pi / 6;
            p.drawEllipse(QPointF(8 + 6.2 * std::cos(a), 8 + 6.2 * std::sin(a)), 0.8, 0.8);
        }
    });
    add.shape("circle.lefthalf.filled", [](QPainter& p, const QColor& c) {
        stroke(p, c, disc(), 1.5);
        fill(p, c);
        // Qt counts these angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 90 degrees and sweeping 180 goes from the top over the left side to the
        // bottom.
        p.drawPie(QRectF(2, 2, 12, 12), 90 * 16, 180 * 16);
    });
    add.shape("ellipsis", [](QPainter& p, const QColor& c) {
        fill(p, c);
        for (double x : {3.5, 8.0, 12.5}) p.drawEllipse(QPointF(x, 8), 1.4, 1.4);
    });
}

// Arrows, chevrons and the player's buttons.
void addArrows(const Adder& add) {
    add.shape("arrow.forward", [](QPainter& p, const QColor& c) {
        // Setting the pen alone is enough here and in the chevrons, since drawLine and
        // drawPolyline do not use the brush; drawPath or drawPolygon would.
        p.setPen(line(c, 1.7));
        p.drawLine(QPointF(2.5, 8), QPointF(13, 8));
        p.drawPolyline(QPolygonF({QPointF(9, 4), QPointF(13, 8), QPointF(9, 12)}));
    });
    add.shape("chevron.left", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.8));
        p.drawPolyline(QPolygonF({QPointF(10, 3), QPointF(5, 8), QPointF(10, 13)}));
    });
    add.shape("chevron.right", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.8));
        p.drawPolyline(QPolygonF({QPointF(6, 3), QPointF(11, 8), QPointF(6, 13)}));
    });
    add.shape("chevron.down", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.8));
        p.drawPolyline(QPolygonF({QPointF(3, 6), QPointF(8, 11), QPointF(13, 6)}));
    });
    add.shape("play.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPolygon(QPolygonF({QPointF(4, 2), QPointF(13.5, 8), QPointF(4, 14)}));
    });
    add.shape("stop.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawRoundedRect(QRectF(3, 3, 10, 10), 1.5, 1.5);
    });
    add.shape("repeat", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // The two arms, like the two heads below, are half-turns of each other about (8, 8): a
        // point (x, y) on one is (16 - x, 16 - y) on the other, as (2.5, 9) and (13.5, 7).
        p.drawPolyline(QPolygonF({QPointF(2.5, 9), QPointF(2.5, 5), QPointF(12, 5)}));
        p.drawPolyline(QPolygonF({QPointF(13.5, 7), QPointF(13.5, 11), QPointF(4, 11)}));
        fill(p, c);
        p.drawPolygon(QPolygonF({QPointF(11, 2.5), QPointF(14.5, 5), QPointF(11, 7.5)}));
        p.drawPolygon(QPolygonF({QPointF(5, 8.5), QPointF(1.5, 11), QPointF(5, 13.5)}));
    });
    add.shape("arrow.forward.circle", outlinedWithMark(disc(), forwardArrowPath()));
    // The Quest Ledger's symbols: the journey strip, the reward and the task rows' time-boxes.
    add.shape("arrow.forward.circle.fill", filledWithMark(disc(), forwardArrowPath()));
    add.shape("stop.circle", [](QPainter& p, const QColor& c) {
        stroke(p, c, disc(), 1.5);
        fill(p, c);
        p.drawRoundedRect(QRectF(5.5, 5.5, 5, 5), 1, 1);
    });
    add.shape("arrow.up.forward", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.7));
        p.drawLine(QPointF(3.5, 12.5), QPointF(12.5, 3.5));
        p.drawPolyline(QPolygonF({QPointF(5.5, 3.5), QPointF(12.5, 3.5), QPointF(12.5, 10.5)}));
    });
    add.shape("arrow.triangle.2.circlepath", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // The arcs cover 20 to 170 and 200 to 350 degrees, leaving two gaps of 30 degrees. The
        // solid heads sit at the 20 and 200 degree ends.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 20 * 16, 150 * 16);
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 200 * 16, 150 * 16);
        fill(p, c);
        p.drawPolygon(QPolygonF({QPointF(12, 3.5), QPointF(14.8, 7.2), QPointF(10.8, 7.4)}));
        p.drawPolygon(QPolygonF({QPointF(4, 12.5), QPointF(1.2, 8.8), QPointF(5.2, 8.6)}));
    });
    // Icon-theme symbols, each with a drawn fallback for sessions whose theme lacks it.
    add.shape("arrow.2.circlepath", [](QPainter& p, const QColor& c) {
        p.setPen(line(c));
        p.setBrush(Qt::NoBrush);
        // These arcs end at 180 and 360 degrees, that is at (2.5, 8) and (13.5, 8), and the
        // corners of the open heads lie close to those two points.
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 30 * 16, 150 * 16);
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({QPointF(1.5, 5.5), QPointF(3, 8.5), QPointF(5.5, 6.5)}));
        p.drawPolyline(QPolygonF({QPointF(14.5, 10.5), QPointF(13, 7.5), QPointF(10.5, 9.5)}));
    });
}

// Clocks, calendars and bells.
void addTime(const Adder& add) {
    add.shape("clock", [](QPainter& p, const QColor& c) {
        stroke(p, c, disc(), 1.5);
        // Both hands are one polyline through the centre (8, 8), so they meet in a round join.
        stroke(p, c, polyline({QPointF(8, 4.5), QPointF(8, 8), QPointF(10.5, 9.5)}), 1.5);
    });
    // The body function has the signature of a shape, so it serves as the plain calendar directly.
    add.shape("calendar", calendarBody);
    add.shape("calendar.badge.plus", [](QPainter& p, const QColor& c) {
        calendarBody(p, c);
        // Moves the mark's centre from (8, 8) to (8.5, 10.2), below the header line; with arms of
        // 2.2 the plus spans 8 to 12.4 in height. The shift stays on the painter after the shape
        // returns.
        p.translate(0.5, 2.2);
        stroke(p, c, plusPath(2.2), 1.4);
    });
    add.shape("calendar.badge.minus", [](QPainter& p, const QColor& c) {
        calendarBody(p, c);
        p.translate(0.5, 2.2);
        stroke(p, c, minusPath(2.2), 1.4);
    });
    add.shape("calendar.badge.checkmark", [](QPainter& p, const QColor& c) {
        calendarBody(p, c);
        p.translate(0.3, 1.6);
        // The scale applies to the points before the shift: the tick's low corner (7, 10.7) lands
        // at about (6.25, 10.7). The pen shrinks too, from 1.6 to 1.36.
        p.scale(0.85, 0.85);
        stroke(p, c, tickPath());
    });
    add.shape("bell.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPath(bellPath());
        // The clapper spans 12.1 to 14.9 in height, so it hangs just under the rim at 12.
        p.drawEllipse(QPointF(8, 13.5), 1.6, 1.4);
    });
    add.shape("bell", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawPath(bellPath());
        p.drawLine(QPointF(6.5, 14), QPointF(9.5, 14));
    });
    add.shape("timer", [](QPainter& p, const QColor& c) {
        QPainterPath dial;
        // The dial is centred on (8, 9), lower than disc(), to leave room for the button at y =
        // 1.2. The hand therefore starts at (8, 9) too.
        dial.addEllipse(QRectF(2, 3, 12, 12));
        stroke(p, c, dial, 1.5);
        stroke(p, c, polyline({QPointF(8, 9), QPointF(10.3, 6.7)}), 1.5);
        stroke(p, c, polyline({QPointF(6.5, 1.2), QPointF(9.5, 1.2)}), 1.4);
    });
    // The realm menu's symbols: the traveller's place, walking, side quests and links out.
    add.shape("calendar.badge.exclamationmark", [](QPainter& p, const QColor& c) {
        calendarBody(p, c);
        // Drawn with the pen that calendarBody() left set, so it has to come before fill(), which
        // removes the pen.
        p.drawLine(QPointF(8, 8.3), QPointF(8, 10.8));
        fill(p, c);
        p.drawEllipse(QPointF(8, 12.4), 0.8, 0.8);
    });
    // The guide's areas of life.
}

// Tasks and notes: lists, pins, the pencil, the lock, the archive.
void addTasks(const Adder& add) {
    add.shape("pencil", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPolygon(QPolygonF({QPointF(11, 2), QPointF(14, 5), QPointF(5.5, 13.5), QPointF(2.5, 10.5)}));
        // The tip is a polygon of its own, set a little off the shaft so that a thin gap shows
        // between them.
        p.drawPolygon(QPolygonF({QPointF(2, 11.5), QPointF(4.5, 14), QPointF(1.5, 14.5)}));
    });
    add.shape("lock", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // The upper half of an ellipse whose middle is at y = 6 (1.5 plus half of 9). The straight
        // sides start at that height and run down to the body at 7.5.
        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
        p.drawRoundedRect(QRectF(3, 7.5, 10, 7), 1.5, 1.5);
    });
    add.shape("hand.raised.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // Fingers 1.9 wide at steps of 2.3; the radius 0.95 is half the width, which makes the
        // ends round. The last one ends at 12.8, flush with the palm's right edge (4 + 8.8).
        for (double x : {4.0, 6.3, 8.6, 10.9}) p.drawRoundedRect(QRectF(x, 2, 1.9, 8), 0.95, 0.95);
        p.drawRoundedRect(QRectF(4, 7, 8.8, 7.5), 2.5, 2.5);
        // The thumb is placed by turning it about (4.5, 10). The saved state confines that turn to
        // the thumb.
        p.save();
        p.translate(4.5, 10);
        p.rotate(-35);
        p.drawRoundedRect(QRectF(-4, -1, 4.5, 2), 1, 1);
        p.restore();
    });
    // The notes sheet's symbols: its checklist switch, quest line, reminder and scene controls.
    add.shape("checklist", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.4));
        for (double y : {4.0, 8.0, 12.0}) {
            // The tick is given relative to its row's y, so rows can be moved or added through the
            // list alone.
            p.drawPolyline(QPolygonF({QPointF(1.8, y), QPointF(2.9, y + 1.1), QPointF(4.8, y - 1.2)}));
            p.drawLine(QPointF(7, y), QPointF(14.5, y));
        }
    });
    add.shape("archivebox", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRect(QRectF(1.5, 2.5, 13, 3.5));
        p.drawRect(QRectF(2.5, 6, 11, 7.5));
        p.drawLine(QPointF(6.5, 8.5), QPointF(9.5, 8.5));
    });
    add.shape("pin", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawEllipse(QRectF(4.5, 1.5, 7, 7));
        p.drawLine(QPointF(8, 8.5), QPointF(8, 14.5));
    });
    add.shape("pin.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // Slightly larger than the outlined pin's circle, which gains its extra size from the pen:
        // 4 to 12 here against 3.75 to 12.25 there.
        p.drawEllipse(QRectF(4, 1, 8, 8));
        // fill() has taken the pen away, and without a new one the needle would not show.
        p.setPen(line(c));
        p.drawLine(QPointF(8, 8.5), QPointF(8, 14.5));
    });
    add.shape("note.text.badge.plus", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(1.5, 2.5, 10, 11), 1.5, 1.5);
        p.drawLine(QPointF(4, 6), QPointF(9, 6));
        p.drawLine(QPointF(4, 9), QPointF(7.5, 9));
        // Puts the plus at (12.5, 11.5), over the sheet's lower right corner.
        p.translate(4.5, 3.5);
        stroke(p, c, plusPath(2.4), 1.4);
    });
}

// The sky: stars, sparkles, the sun, the moon, clouds and wind.
void addSky(const Adder& add) {
    add.shape("sparkles", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // Four points with a small inner radius give long thin rays instead of a full star.
        p.drawPath(star(QPointF(6.5, 9), 5.5, 1.4, 4));
        p.drawPath(star(QPointF(12, 4), 3, 0.8, 4));
    });
    add.shape("star.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPath(star(QPointF(8, 8.5), 6.8, 2.9));
    });
    add.shape("sunrise.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // The upper half of a circle about (8, 10.5), closed by its flat side at y = 10.5, one
        // unit above the horizon line.
        p.drawChord(QRectF(3.5, 6, 9, 9), 0, 180 * 16);
        p.setPen(line(c, 1.4));
        p.drawLine(QPointF(1.5, 11.5), QPointF(14.5, 11.5));
        for (double a : {-150.0, -120.0, -90.0, -60.0, -30.0}) {
            // r is the angle in radians here, not a radius. Negative angles point up because y
            // grows downwards: for -90 the ray runs from (8, 4.3) to (8, 2.9).
            const double r = a * std::numbers::pi / 180;
            p.drawLine(QPointF(8 + 6.2 * std::cos(r), 10.5 + 6.2 * std::sin(r)),
                       QPointF(8 + 7.6 * std::cos(r), 10.5 + 7.6 * std::sin(r)));
        }
    });
    add.shape("moon.stars.fill", [](QPainter& p, const QColor& c) {
        QPainterPath moon;
        moon.addEllipse(QRectF(1.5, 3, 11, 11));
        QPainterPath bite;
        bite.addEllipse(QRectF(5, 1, 10, 10));
        fill(p, c);
        // Taking the second circle away leaves a crescent at the lower left; the small star then
        // sits in the space it cleared.
        p.drawPath(moon.subtracted(bite));
        p.drawPath(star(QPointF(12.5, 3.5), 2.4, 0.7, 4));
    });
    add.shape("cloud.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        QPainterPath cloud;
        // Under the default odd-even rule, the areas that two parts share would come out as holes.
        cloud.setFillRule(Qt::WindingFill);  // the puffs overlap
        cloud.addEllipse(QPointF(5, 10), 3.5, 3.2);
        cloud.addEllipse(QPointF(9, 7.5), 4.2, 4.2);
        cloud.addEllipse(QPointF(12, 10.5), 2.8, 2.7);
        // Fills in between the puffs and gives a flat base at 13.2, the height where the two outer
        // ellipses also end (10 + 3.2 and 10.5 + 2.7).
        cloud.addRect(QRectF(5, 9.5, 7, 3.7));
        p.drawPath(cloud);
    });
    add.shape("wind", [](QPainter& p, const QColor& c) {
        outline(p, c);
        QPainterPath gusts;
        gusts.moveTo(1.5, 6);
        gusts.lineTo(10, 6);
        gusts.cubicTo(13, 6, 13, 2.5, 10.5, 2.8);
        // A second moveTo starts the lower gust as its own subpath, so no line joins it to the
        // curl of the upper one.
        gusts.moveTo(1.5, 10);
        gusts.lineTo(12, 10);
        gusts.cubicTo(15, 10, 15, 13.8, 12.5, 13.5);
        p.drawPath(gusts);
    });
    add.shape("sun.max", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawEllipse(QPointF(8, 8), 3, 3);
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            // Eight rays 45 degrees apart, from 5 to 6.8 units off the centre, which leaves a gap
            // around the disc of radius 3.
            p.drawLine(QPointF(8 + 5 * std::cos(a), 8 + 5 * std::sin(a)),
                       QPointF(8 + 6.8 * std::cos(a), 8 + 6.8 * std::sin(a)));
        }
    });
    add.shape("sparkle", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPath(star(QPointF(8, 8), 6.5, 1.6, 4));
    });
}

// Light and fire: flames, the bolt, light bulbs.
void addLight(const Adder& add) {
    add.shape("lightbulb.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        // The neck starts at 9, inside the bulb that ends at 10.5, so the two merge; the base
        // below starts at 12.5, leaving a gap of 0.5.
        p.drawRect(QRectF(5.5, 9, 5, 3));
        p.drawRoundedRect(QRectF(6, 12.5, 4, 2), 1, 1);
    });
    add.shape("flame.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        QPainterPath flame;
        flame.moveTo(8, 1.5);
        flame.cubicTo(10, 5, 13.5, 7, 12.5, 11);
        flame.cubicTo(11.5, 15, 4.5, 15, 3.5, 11);
        flame.cubicTo(3, 8, 6, 6, 8, 1.5);
        p.drawPath(flame);
    });
    add.shape("lightbulb", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        p.drawLine(QPointF(6, 12), QPointF(10, 12));
        p.drawLine(QPointF(6.5, 14), QPointF(9.5, 14));
    });
    add.shape("lightbulb.slash", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawEllipse(QRectF(3.5, 1.5, 9, 9));
        p.drawLine(QPointF(6, 12), QPointF(10, 12));
        p.drawLine(QPointF(2, 2), QPointF(14, 14));
    });
    add.shape("bolt.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // Each corner has its half-turn about (8, 8) in the list, as (9.5, 1) and (6.5, 15); keep
        // the pairs together when changing the bolt.
        p.drawPolygon(QPolygonF({QPointF(9.5, 1), QPointF(3.5, 9), QPointF(7.5, 9), QPointF(6.5, 15), QPointF(12.5, 7),
                                 QPointF(8.5, 7)}));
    });
}

// The realm's quests: the wand, the walker, books, scrolls, gifts, maps and targets.
void addQuest(const Adder& add) {
    add.shape("wand.and.stars", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.8));
        p.drawLine(QPointF(2.5, 13.5), QPointF(10, 6));
        fill(p, c);
        p.drawPath(star(QPointF(12, 4), 3.2, 0.9, 4));
        p.drawPath(star(QPointF(5, 4), 1.8, 0.5, 4));
    });
    add.shape("figure.walk", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawEllipse(QPointF(8.6, 2.6), 1.7, 1.7);
        // The head needed fill(), the limbs need a pen again. Body, arms and legs share the points
        // (8.2, 5.6) and (7.2, 10), so moving one of these means moving it in the other lines too.
        p.setPen(line(c, 1.8));
        p.drawLine(QPointF(8.2, 5.6), QPointF(7.2, 10));             // body
        p.drawPolyline(QPolygonF({QPointF(5, 8.4), QPointF(6.6, 6.2), QPointF(8.2, 5.6), QPointF(10.4, 7.4),
                                  QPointF(12, 8)}));                   // arms
        p.drawPolyline(QPolygonF({QPointF(4.6, 14.6), QPointF(6, 11.6), QPointF(7.2, 10)}));    // back leg
        p.drawPolyline(QPolygonF({QPointF(7.2, 10), QPointF(9.4, 12), QPointF(10.4, 14.8)}));  // front leg
    });
    add.shape("books.vertical", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRect(QRectF(2, 3, 3, 11));
        p.drawRect(QRectF(6, 2, 3, 12));
        // The leaning book is drawn about its own origin at (11.5, 3.5) and turned by 14 degrees;
        // restoring puts the painter's transform back afterwards.
        p.save();
        p.translate(11.5, 3.5);
        p.rotate(-14);
        p.drawRect(QRectF(-0.5, 0, 3, 10.5));
        p.restore();
    });
    add.shape("target", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawEllipse(QPointF(8, 8), 6.3, 6.3);
        p.drawEllipse(QPointF(8, 8), 3.6, 3.6);
        fill(p, c);
        p.drawEllipse(QPointF(8, 8), 1.3, 1.3);
    });
    add.shape("scroll", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(3.5, 2.5, 9, 11), 1.5, 1.5);
        p.drawEllipse(QRectF(1.5, 1.5, 3, 3));
        p.drawEllipse(QRectF(11.5, 11.5, 3, 3));
        for (double y : {6.0, 8.5, 11.0}) p.drawLine(QPointF(6, y), QPointF(10, y));
    });
    add.shape("gift", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRect(QRectF(2.5, 6, 11, 3));
        p.drawRect(QRectF(3.5, 9, 9, 5));
        p.drawLine(QPointF(8, 6), QPointF(8, 14));
        // Each loop of the bow is three quarters of a circle. The left one runs from 0 to 270
        // degrees and the right one from -90 to 180, so they meet at (8, 4.25) and are open
        // towards the middle below.
        p.drawArc(QRectF(4.5, 2.5, 3.5, 3.5), 0, 270 * 16);
        p.drawArc(QRectF(8, 2.5, 3.5, 3.5), -90 * 16, 270 * 16);
    });
    add.shape("map.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        for (int i = 0; i < 3; ++i) {
            const double x0 = 1.5 + i * 4.4;
            // The sign alternates so that neighbouring panels meet at the same height: the first
            // ends at 3.5 + 1.3 = 4.8 at its upper right, where the second begins. Steps of 4.4
            // with panels 4.3 wide leave a thin fold between them.
            const double lift = (i % 2) ? 1.3 : -1.3;
            p.drawPolygon(QPolygonF({QPointF(x0, 3.5 + lift), QPointF(x0 + 4.3, 3.5 - lift),
                                     QPointF(x0 + 4.3, 12.5 - lift), QPointF(x0, 12.5 + lift)}));
        }
    });
    add.shape("map", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(5.8, 2.2), QPointF(10.2, 3.8), QPointF(14.5, 2.5),
                                 QPointF(14.5, 12.5), QPointF(10.2, 13.8), QPointF(5.8, 12.2), QPointF(1.5, 13.5)}));
        // The folds join the upper and lower corners of the outline at 5.8 and 10.2, so they must
        // move with those corners.
        p.drawLine(QPointF(5.8, 2.2), QPointF(5.8, 12.2));
        p.drawLine(QPointF(10.2, 3.8), QPointF(10.2, 13.8));
    });
    add.shape("location.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // The third point, (7.5, 8.5), lies inside the triangle of the others and makes the notch
        // of the arrow.
        p.drawPolygon(QPolygonF({QPointF(14, 2), QPointF(2, 7.5), QPointF(7.5, 8.5), QPointF(8.5, 14)}));
    });
}

// Home and life: the house, people, hearts, money, hammers.
void addLife(const Adder& add) {
    add.shape("hammer.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // With the origin moved to the centre, both parts are laid out around (0, 0) as an upright
        // hammer and tilted together. The transform is left changed.
        p.translate(8, 8);
        p.rotate(-40);
        p.drawRoundedRect(QRectF(-1.1, -2.5, 2.2, 9.5), 1, 1);
        p.drawRoundedRect(QRectF(-5.5, -6.5, 11, 4), 1, 1);
    });
    add.shape("arrow.up.heart.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        p.drawPath(heartPath());
    });
    add.shape("banknote", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(1.5, 4.5, 13, 7), 1.2, 1.2);
        p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
    });
    add.shape("heart", [](QPainter& p, const QColor& c) {
        stroke(p, c, heartPath(), 1.5);
    });
    add.shape("hammer", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.8));
        // Drawn before the painter is moved, as its points are in grid coordinates while the
        // head's are relative to its own centre.
        p.drawLine(QPointF(4, 14), QPointF(9.5, 6.5));  // handle
        fill(p, c);
        p.translate(10, 4.5);
        // Turns the head square to the handle, which rises 7.5 over a run of 5.5, about 54
        // degrees; 36 is what remains to 90. A new handle slope needs a new angle here.
        p.rotate(36);
        p.drawRoundedRect(QRectF(-4.5, -1.8, 9, 3.6), 0.8, 0.8);  // head
    });
    add.shape("person.2", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawEllipse(QPointF(6, 5), 2.2, 2.2);
        // Only the upper half of the ellipse is drawn, so the shoulders end at y = 13 although the
        // rectangle reaches down to 17, outside the grid.
        p.drawArc(QRectF(1.5, 9, 9, 8), 0, 180 * 16);
        p.drawEllipse(QPointF(11.3, 5.6), 1.8, 1.8);
        p.drawArc(QRectF(10, 9.6, 5.5, 6.4), 0, 180 * 16);
    });
    add.shape("house", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawPolyline(QPolygonF({QPointF(1.8, 8), QPointF(8, 2.5), QPointF(14.2, 8)}));
        // The walls are an open polyline without a top edge, as the roof above closes the house.
        p.drawPolyline(QPolygonF({QPointF(3.5, 7), QPointF(3.5, 13.5), QPointF(12.5, 13.5), QPointF(12.5, 7)}));
        p.drawRect(QRectF(6.8, 9.5, 2.4, 4));
    });
}

// The studio: waveforms, film, the metronome, the palette, drawing, the bar chart.
void addStudio(const Adder& add) {
    add.shape("waveform.path", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.4));
        const double heights[] = {2, 5, 9, 5, 11, 7, 3, 6, 2};
        // The count is written out, so it has to follow the number of heights. Nine bars at steps
        // of 1.6 run from 1.6 to 14.4, evenly about x = 8.
        for (int i = 0; i < 9; ++i) {
            const double x = 1.6 + i * 1.6;
            p.drawLine(QPointF(x, 8 - heights[i] / 2), QPointF(x, 8 + heights[i] / 2));
        }
    });
    add.shape("waveform", [](QPainter& p, const QColor& c) {
        p.setPen(line(c, 1.5));
        const double heights[] = {3, 7, 12, 6, 9, 4, 2};
        for (int i = 0; i < 7; ++i) {
            const double x = 2.2 + i * 1.95;
            // Half the height goes to each side of the middle line: the bar of 12 runs from 2 to
            // 14, plus its round caps.
            p.drawLine(QPointF(x, 8 - heights[i] / 2), QPointF(x, 8 + heights[i] / 2));
        }
    });
    add.shape("waveform.and.person.filled", [](QPainter& p, const QColor& c) {
        fill(p, c);  // a head and shoulders, speaking
        p.drawEllipse(QPointF(4.5, 5.5), 2.4, 2.4);
        // The shoulders are the upper half of an ellipse and end in a flat edge at y = 13.5.
        p.drawChord(QRectF(0.5, 9, 8, 9), 0, 180 * 16);
        p.setPen(line(c, 1.4));
        const double heights[] = {3, 7, 4.5};
        for (int i = 0; i < 3; ++i) {
            // These bars start at x = 10, to the right of the shoulders that end at 8.5.
            const double x = 10 + i * 2.2;
            p.drawLine(QPointF(x, 7.5 - heights[i] / 2), QPointF(x, 7.5 + heights[i] / 2));
        }
    });
    add.shape("film", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
        p.drawLine(QPointF(5.5, 1.5), QPointF(5.5, 14.5));
        p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 14.5));
        p.drawLine(QPointF(5.5, 8), QPointF(10.5, 8));
        fill(p, c);  // the sprocket holes
        for (double y : {3.5, 6.5, 9.5, 12.5}) {
            // Holes 1.4 wide, centred on x = 4 and x = 12, the middles of the side strips (2.5 to
            // 5.5 and 10.5 to 13.5).
            p.drawRect(QRectF(3.3, y - 0.6, 1.4, 1.2));
            p.drawRect(QRectF(11.3, y - 0.6, 1.4, 1.2));
        }
    });
    add.shape("metronome", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawPolygon(QPolygonF({QPointF(5.5, 2), QPointF(10.5, 2), QPointF(13.5, 14), QPointF(2.5, 14)}));
        p.drawLine(QPointF(8, 11.5), QPointF(11.5, 4));
    });
    add.shape("paintpalette", [](QPainter& p, const QColor& c) {
        outline(p, c);
        QPainterPath palette;
        palette.moveTo(8, 1.8);
        palette.cubicTo(13, 1.8, 15, 5.5, 14.2, 8.5);
        palette.cubicTo(13.5, 11, 10, 9, 9.8, 11.5);
        palette.cubicTo(9.6, 14, 7, 14.5, 5, 13.5);
        // Ends on the starting point (8, 1.8), which closes the outline without a closing call.
        palette.cubicTo(1, 11.5, 1.2, 1.8, 8, 1.8);
        p.drawPath(palette);
        fill(p, c);
        for (QPointF dot : {QPointF(5.2, 6.5), QPointF(8, 4.5), QPointF(11, 5.8)}) p.drawEllipse(dot, 1, 1);
    });
    add.shape("hand.draw", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // A hand-drawn squiggle ending in a pointer dot.
        QPainterPath squiggle(QPointF(2, 12));
        // outline() cleared the brush, and this open curve relies on it: drawPath would fill the
        // area between the curve and its chord.
        squiggle.cubicTo(QPointF(4, 6), QPointF(7, 14), QPointF(9, 8));
        squiggle.cubicTo(QPointF(10, 5), QPointF(12, 4), QPointF(13, 3));
        p.drawPath(squiggle);
        fill(p, c);
        p.drawEllipse(QPointF(13, 3), 1.6, 1.6);
    });
    add.shape("chart.bar.fill", [](QPainter& p, const QColor& c) {
        fill(p, c);
        // The three bars stand on one baseline at 14 (8 + 6, 4 + 10, 2 + 12); a new height needs a
        // new top to match.
        p.drawRoundedRect(QRectF(2, 8, 3, 6), 0.8, 0.8);
        p.drawRoundedRect(QRectF(6.5, 4, 3, 10), 0.8, 0.8);
        p.drawRoundedRect(QRectF(11, 2, 3, 12), 0.8, 0.8);
    });
}

// Icon-theme symbols for files and pictures.
void addFiles(const Adder& add) {
    add.icon("trash", "user-trash", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawLine(QPointF(2.5, 4), QPointF(13.5, 4));
        p.drawLine(QPointF(6, 4), QPointF(6.5, 2));
        p.drawLine(QPointF(6.5, 2), QPointF(9.5, 2));
        p.drawLine(QPointF(9.5, 2), QPointF(10, 4));
        p.drawPolyline(QPolygonF({QPointF(3.8, 4), QPointF(4.8, 14), QPointF(11.2, 14), QPointF(12.2, 4)}));
    });
    add.icon("folder", "folder", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                 QPointF(14.5, 13), QPointF(1.5, 13)}));
    });
    add.icon("square.and.arrow.down", "document-save", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // The tray's rim is open between x = 5 and x = 11, where the arrow comes in.
        p.drawPolyline(QPolygonF({QPointF(5, 6), QPointF(2.5, 6), QPointF(2.5, 14), QPointF(13.5, 14),
                                  QPointF(13.5, 6), QPointF(11, 6)}));
        p.drawLine(QPointF(8, 1.5), QPointF(8, 10));
        p.drawPolyline(QPolygonF({QPointF(5.5, 7.5), QPointF(8, 10), QPointF(10.5, 7.5)}));
    });
    add.icon("photo.on.rectangle", "image-x-generic", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(2, 3, 12, 10), 1.5, 1.5);
        p.drawPolyline(QPolygonF({QPointF(2.5, 12), QPointF(6.5, 8), QPointF(9, 10.5), QPointF(10.5, 9),
                                  QPointF(13.5, 12)}));
        fill(p, c);
        p.drawEllipse(QPointF(10.5, 6), 1.2, 1.2);
    });
    add.icon("note.text", "text-x-generic", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(2.5, 2, 11, 12), 1.5, 1.5);
        for (double y : {5.5, 8.0, 10.5}) p.drawLine(QPointF(5, y), QPointF(11, y));
    });
}

// Icon-theme symbols for settings, editing and lists.
void addTools(const Adder& add) {
    add.icon("gearshape", "preferences-system", [](QPainter& p, const QColor& c) {
        // The teeth are thick lines that begin on the ring's radius of 4.5 and end at 6.5; the
        // round cap takes them to 7.6.
        p.setPen(line(c, 2.2));
        for (int i = 0; i < 8; ++i) {
            const double a = i * std::numbers::pi / 4;
            p.drawLine(QPointF(8 + 4.5 * std::cos(a), 8 + 4.5 * std::sin(a)),
                       QPointF(8 + 6.5 * std::cos(a), 8 + 6.5 * std::sin(a)));
        }
        // Goes back to the normal 1.5 pen for the two rings, and clears the brush so that the
        // ellipses stay hollow.
        outline(p, c);
        p.drawEllipse(QPointF(8, 8), 4.5, 4.5);
        p.drawEllipse(QPointF(8, 8), 1.8, 1.8);
    });
    add.icon("arrow.clockwise", "view-refresh", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // Sweeps from 70 degrees round to 360, leaving the upper right open. The arrow head sits
        // at the 70 degree end, near (9.9, 2.8).
        p.drawArc(QRectF(2.5, 2.5, 11, 11), 70 * 16, 290 * 16);
        fill(p, c);
        p.drawPolygon(QPolygonF({QPointF(8.5, 0.5), QPointF(12, 2.8), QPointF(8.5, 5.2)}));
    });
    add.icon("square.and.pencil", "document-edit", [](QPainter& p, const QColor& c) {
        outline(p, c);
        // The sheet's outline is left open at its upper right corner, where the pencil stroke
        // crosses it.
        p.drawPolyline(QPolygonF({QPointF(8, 3), QPointF(2.5, 3), QPointF(2.5, 13.5), QPointF(13, 13.5),
                                  QPointF(13, 8)}));
        p.setPen(line(c, 1.8));
        p.drawLine(QPointF(7, 9), QPointF(13.5, 2.5));
    });
    add.icon("keyboard", "input-keyboard", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawRoundedRect(QRectF(1.5, 4, 13, 8.5), 1.5, 1.5);
        fill(p, c);
        for (double x : {4.0, 6.7, 9.3, 12.0}) p.drawRect(QRectF(x - 0.7, 6, 1.4, 1.4));
        p.drawRect(QRectF(4.5, 9.5, 7, 1.3));
    });
    add.icon("list.bullet", "view-list", [](QPainter& p, const QColor& c) {
        for (double y : {4.0, 8.0, 12.0}) {
            // Has to be called again in each row, because the line of the row before has set a pen
            // that would otherwise outline the bullet.
            fill(p, c);
            p.drawEllipse(QPointF(3, y), 1.1, 1.1);
            p.setPen(line(c, 1.4));
            p.drawLine(QPointF(6, y), QPointF(14, y));
        }
    });
    add.icon("lock.fill", "changes-prevent", [](QPainter& p, const QColor& c) {
        outline(p, c);
        p.drawArc(QRectF(4.5, 1.5, 7, 9), 0, 180 * 16);
        p.drawLine(QPointF(4.5, 6), QPointF(4.5, 7.5));
        p.drawLine(QPointF(11.5, 6), QPointF(11.5, 7.5));
        fill(p, c);
        // The body starts at 7, half a unit above the ends of the shackle, so the two overlap
        // without a gap.
        p.drawRoundedRect(QRectF(3, 7, 10, 7.5), 1.5, 1.5);
    });
    // The planner's symbols.
}

}  // namespace

const Table& table() {
    // A local static is initialised once, on the first call, and the language makes other threads
    // wait for it to finish. Callers get a reference to this one table and cannot change it
    // through that reference.
    static const Table entries = [] {
        Table t;
        // The Adder refers to the local table, so it is used only inside this lambda, before the
        // table is returned.
        const Adder add{t};
        addMarks(add);
        addArrows(add);
        addTime(add);
        addTasks(add);
        addSky(add);
        addLight(add);
        addQuest(add);
        addLife(add);
        addStudio(add);
        addFiles(add);
        addTools(add);
        return t;
    }();
    return entries;
}

// A dashed, empty square of 10 by 10 units about the centre. It is not an entry of the table, so
// code that looks up a name has to choose it itself.
void paintUnknown(QPainter& p, const QColor& c) {
    // line() returns a pen by value, so the dashes set on this one affect no other shape.
    QPen dashed = line(c, 1.2);
    dashed.setStyle(Qt::DashLine);
    p.setPen(dashed);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
}

}  // namespace nb::ui::symbols
