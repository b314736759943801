#include "platform/X11DesktopKey.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <vector>

namespace nb::x11 {

namespace {

// A channel difference this large or more is the file manager's own drawing, fully; smaller ones
// are its soft edges and shadows, in proportion (where nothing better explains them).
constexpr int opaqueDifference = 48;

// The bounds of the pixels of a picture of this size for which `counts(x, y)` holds.
template <class F>
QRect boundsWhere(const QSize& size, F counts) {
    int left = size.width(), right = -1, top = size.height(), bottom = -1;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            if (!counts(x, y)) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

using Levels = std::array<std::uint8_t, 3>;  // red, green, blue

// The file manager's drawing (D) and its backdrop (B), pixel by pixel, as 8-bit channel levels.
struct KeyInput {
    int width = 0, height = 0;
    std::vector<Levels> drawn, backdrop;
    std::vector<std::uint8_t> difference;  // the largest channel difference of D and B
    std::vector<char> surrounded;          // its four neighbours drawn

    KeyInput(const QImage& d, const QImage& b) : width(d.width()), height(d.height()) {
        const std::size_t n = std::size_t(width) * std::size_t(height);
        drawn.resize(n), backdrop.resize(n), difference.resize(n);
        shade.assign(n, unknown), greyEdge.assign(n, unknown), traits.assign(n, 0);
        for (int y = 0; y < height; ++y) {
            const auto* dr = reinterpret_cast<const QRgb*>(d.constScanLine(y));
            const auto* br = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const std::size_t i = index(x, y);
                drawn[i] = levelsOf(dr[x]);
                backdrop[i] = levelsOf(br[x]);
                difference[i] = std::uint8_t(largest(drawn[i], backdrop[i]));
            }
        }
        surrounded.resize(n);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                surrounded[index(x, y)] = isDrawn(x - 1, y) && isDrawn(x + 1, y) && isDrawn(x, y - 1) && isDrawn(x, y + 1);
        countRuns();
    }
    std::size_t index(int x, int y) const { return std::size_t(y) * std::size_t(width) + std::size_t(x); }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // How many steps of `way` (−1, 0, 1) from `at` stay inside a row or column of `size`.
    static int stepsInside(int at, int way, int size) {
        return way > 0 ? size - 1 - at : way < 0 ? at : std::numeric_limits<int>::max();
    }
    // The file manager drew here (a level or two is its blending's rounding).
    bool isDrawn(int x, int y) const { return inside(x, y) && difference[index(x, y)] > sameLevel; }
    // Drawn all around: a pixel that shows the backdrop here may be a layer matching it by chance.
    bool isInsideDrawing(int x, int y) const { return surrounded[index(x, y)]; }
    // Drawn, beside a pixel that shows the backdrop: an outline's soft edge.
    bool isEdge(int x, int y) const { return isDrawn(x, y) && !isInsideDrawing(x, y); }
    static Levels levelsOf(QRgb c) {
        return {std::uint8_t(qRed(c)), std::uint8_t(qGreen(c)), std::uint8_t(qBlue(c))};
    }
    static int largest(const Levels& a, const Levels& b) {
        return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
    }

    static constexpr int sameLevel = 2;

    // The four ways along a row or column, and how many pixels from each one that way show its
    // colour (itself counted).
    static constexpr std::array<QPoint, 4> ways = {QPoint(-1, 0), QPoint(1, 0), QPoint(0, -1), QPoint(0, 1)};
    std::array<std::vector<std::uint16_t>, 4> sameRun;

    // What a pixel is, worked out the first time it is asked (its neighbours ask again and again):
    // the coverage at which black or white laid thin explains it and at which a glyph's grey edge
    // over a shadow does (NaN where none does), and the traits below, each with a bit saying
    // whether it is known yet.
    static constexpr double unknown = -1;
    mutable std::vector<double> shade, greyEdge;
    enum Trait : std::uint8_t { solid = 1, shadow = 4, besideShadow = 16 };  // known yet: the next bit up
    mutable std::vector<std::uint8_t> traits;

private:
    void countRuns() {
        for (std::size_t w = 0; w < ways.size(); ++w) {
            const QPoint way = ways[w];
            std::vector<std::uint16_t>& run = sameRun[w];
            run.assign(drawn.size(), 1);
            // Counted from the far end, so that the next pixel that way is done first.
            const bool backwards = way.x() > 0 || way.y() > 0;
            for (int row = 0; row < height; ++row)
                for (int column = 0; column < width; ++column) {
                    const int x = backwards ? width - 1 - column : column, y = backwards ? height - 1 - row : row;
                    const int nx = x + way.x(), ny = y + way.y();
                    if (!inside(nx, ny)) continue;
                    const std::size_t i = index(x, y), n = index(nx, ny);
                    if (largest(drawn[i], drawn[n]) <= sameLevel)
                        run[i] = std::uint16_t(std::min<int>(run[n] + 1, std::numeric_limits<std::uint16_t>::max()));
                }
        }
    }
};

// How far a translucent layer looks for a second backdrop under it, how different that one must be,
// and how closely the layer must explain both pixels (levels).
constexpr int searchRadius = 8;
constexpr int contrastLevel = 24;
constexpr int fitLevel = 3;
// How far the layer found there is carried to where no second backdrop lies near.
constexpr int carryRadius = 48;
// Differences fainter than this are rounding as much as edge: kept in proportion.
constexpr int faintLevel = 8;
// Clear spots this small inside a surface of their own colour are the surface, matching the
// backdrop by chance (a picture's light line across a document icon).
constexpr int holeMost = 8;
constexpr int holeLevel = 40;

// The drawing's rounding, in levels.
constexpr double roundingLevel = 1.5;

// A colour laid over the pixel's backdrop: the coverage that comes closest to what it shows, and
// how far off that is (the largest channel's miss, levels).
struct ColourFit {
    double coverage = 0, miss = 0;
};
std::optional<ColourFit> fitOver(const Levels& d, const Levels& b, const Levels& f) {
    double along = 0, length = 0;
    for (int k = 0; k < 3; ++k) {
        along += double(d[k] - b[k]) * double(f[k] - b[k]);
        length += double(f[k] - b[k]) * double(f[k] - b[k]);
    }
    if (length < 1) return std::nullopt;
    ColourFit fit{along / length, 0};
    if (fit.coverage <= 0 || fit.coverage > 1) return std::nullopt;
    for (int k = 0; k < 3; ++k) fit.miss = std::max(fit.miss, std::abs(b[k] + fit.coverage * (f[k] - b[k]) - d[k]));
    return fit;
}

std::optional<ColourFit> fitOfColour(const KeyInput& in, std::size_t p, const Levels& f) {
    return fitOver(in.drawn[p], in.backdrop[p], f);
}

// The coverage at which colour F laid over the pixel's backdrop gives what it shows, when it does
// within the drawing's rounding.
std::optional<double> coverageOfColour(const KeyInput& in, std::size_t p, const Levels& f) {
    const auto fit = fitOfColour(in, p, f);
    return fit && fit->miss <= roundingLevel ? std::optional(fit->coverage) : std::nullopt;
}

// The grey that, laid over the pixel's backdrop, gives what it shows: along the line from the
// backdrop through the pixel, the colour nearest the greys (D = B + a (C − B), C = B + (D − B) / a).
std::optional<Levels> greyOnLine(const KeyInput& in, std::size_t p) {
    const auto &d = in.drawn[p], &b = in.backdrop[p];
    const double backdropMean = (b[0] + b[1] + b[2]) / 3.0, stepMean = (d[0] + d[1] + d[2] - b[0] - b[1] - b[2]) / 3.0;
    double along = 0, length = 0;
    for (int k = 0; k < 3; ++k) {
        const double hue = b[k] - backdropMean, step = d[k] - b[k] - stepMean;
        along -= hue * step, length += step * step;
    }
    if (length < 1) return std::nullopt;  // the pixel moves the backdrop's colour towards no grey
    const double reach = along / length;  // 1 / a
    if (reach < 1) return std::nullopt;
    const double grey = backdropMean + reach * stepMean;
    if (grey < -roundingLevel || grey > 255 + roundingLevel) return std::nullopt;
    const auto level = std::uint8_t(std::clamp(std::lround(grey), 0L, 255L));
    return Levels{level, level, level};
}

// Label shadows are black laid thin and glow white: a pixel one of them explains is that, not a
// colour between it and the backdrop laid thicker (which would carry the backdrop's hue). Over a
// grey backdrop nothing tells them from a grey surface, nor carries a hue.
std::optional<double> shadeCoverage(const KeyInput& in, std::size_t p) {
    const Levels& b = in.backdrop[p];
    if (std::max({b[0], b[1], b[2]}) - std::min({b[0], b[1], b[2]}) < faintLevel) return std::nullopt;
    for (const Levels& shade : {Levels{0, 0, 0}, Levels{255, 255, 255}})
        if (const auto coverage = coverageOfColour(in, p, shade)) return coverage;
    return std::nullopt;
}

// A pixel that a grey laid this thick or more explains is as well a surface's own colour.
constexpr double solidCoverage = 0.9;

// The same colour over a different backdrop is no translucent layer: a surface's own colour.
bool showsSolid(const KeyInput& in, int x, int y) {
    const std::size_t p = in.index(x, y);
    for (std::size_t w = 0; w < KeyInput::ways.size(); ++w) {
        QPoint at(x, y);
        for (int step = 1; step < std::min<int>(in.sameRun[w][p], searchRadius); ++step) {
            at += KeyInput::ways[w];
            if (KeyInput::largest(in.backdrop[p], in.backdrop[in.index(at.x(), at.y())]) >= contrastLevel) return true;
        }
    }
    return false;
}

// The coverage of the grey on the line from the backdrop through the pixel (see below).
std::optional<double> greyCoverage(const KeyInput& in, std::size_t p) {
    const auto grey = greyOnLine(in, p);
    return grey ? coverageOfColour(in, p, *grey) : std::nullopt;
}

// A trait of the pixel, worked out once.
template <class F>
bool trait(const KeyInput& in, std::size_t p, KeyInput::Trait which, F workOut) {
    std::uint8_t& traits = in.traits[p];
    if (!(traits & (which << 1))) traits |= std::uint8_t((which << 1) | (workOut() ? which : 0));
    return traits & which;
}

// A coverage of the pixel, worked out once.
template <class F>
std::optional<double> remembered(double& coverage, F workOut) {
    if (coverage == KeyInput::unknown) coverage = workOut().value_or(std::numeric_limits<double>::quiet_NaN());
    return std::isnan(coverage) ? std::nullopt : std::optional(coverage);
}

std::optional<double> coverageAsShade(const KeyInput& in, std::size_t p) {
    return remembered(in.shade[p], [&] { return shadeCoverage(in, p); });
}

bool isSolid(const KeyInput& in, int x, int y) {
    return trait(in, in.index(x, y), KeyInput::solid, [&] { return showsSolid(in, x, y); });
}

// Black laid thin explains it, and it is not a surface's own colour: a shadow's.
bool isShadow(const KeyInput& in, int x, int y) {
    return trait(in, in.index(x, y), KeyInput::shadow, [&] {
        return coverageOfColour(in, in.index(x, y), Levels{0, 0, 0}) && !isSolid(in, x, y);
    });
}

bool besideShadow(const KeyInput& in, int x, int y) {
    return trait(in, in.index(x, y), KeyInput::besideShadow, [&] {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if ((dx || dy) && in.isDrawn(x + dx, y + dy) && isShadow(in, x + dx, y + dy)) return true;
        return false;
    });
}

// The glyphs' antialiased edges over their shadow are a grey between the two, laid in part; only
// beside the shadow, as many a surface's colour lies on a line from its backdrop towards a grey.
// Black and white are tried first: over a grey backdrop every grey explains a grey pixel.
std::optional<double> coverageAsEdgeOverShadow(const KeyInput& in, int x, int y, double below) {
    const std::size_t p = in.index(x, y);
    const auto coverage = remembered(in.greyEdge[p], [&] { return greyCoverage(in, p); });
    return coverage && *coverage < below && besideShadow(in, x, y) ? coverage : std::nullopt;
}

std::optional<double> coverageAsGrey(const KeyInput& in, int x, int y, double below = solidCoverage) {
    if (const auto coverage = coverageAsShade(in, in.index(x, y))) return coverage;
    return coverageAsEdgeOverShadow(in, x, y, below);
}

// Whether a grey laid thin may explain the pixel: a shadow, or a glyph's edge over it.
bool mayBeShade(const KeyInput& in, int x, int y) { return coverageAsGrey(in, x, y, 1).has_value(); }

// The coverage of one layer pixel laid over two backdrops, from what it gave over each: where one
// layer (colour P, coverage a) lies over backdrops B1 and B2, D1 − D2 = (1 − a)(B1 − B2).
std::optional<double> coverageOverTwo(const KeyInput& in, std::size_t p, std::size_t q) {
    const auto &dp = in.drawn[p], &dq = in.drawn[q], &bp = in.backdrop[p], &bq = in.backdrop[q];
    if (KeyInput::largest(bp, bq) < contrastLevel) return std::nullopt;
    double along = 0, length = 0;
    for (int k = 0; k < 3; ++k) {
        along += double(dp[k] - dq[k]) * double(bp[k] - bq[k]);
        length += double(bp[k] - bq[k]) * double(bp[k] - bq[k]);
    }
    const double through = std::clamp(along / length, 0.0, 1.0);
    if (std::abs(along / length - through) > 0.05) return std::nullopt;
    for (int k = 0; k < 3; ++k) {
        const double colour = dp[k] - through * bp[k];
        if (std::abs(colour + through * bq[k] - dq[k]) > fitLevel) return std::nullopt;
        if (colour < -fitLevel || colour > (1 - through) * 255 + fitLevel) return std::nullopt;
    }
    return 1 - through;
}

// A translucent layer (a rubber band, a selection box) is the same over neighbouring backdrops:
// the most different backdrop nearby under the same layer tells its coverage. Two pixels that
// greys laid thin explain are a shadow and the glyphs' edges over it, whose coverage changes from
// pixel to pixel: not one layer.
std::optional<double> coverageFromNeighbours(const KeyInput& in, int x, int y) {
    std::optional<double> best;
    int bestContrast = 0;
    const std::size_t p = in.index(x, y);
    const bool shade = mayBeShade(in, x, y);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            // Beyond the picture's edge the layer ends too.
            const int reach = std::min({searchRadius, in.stepsInside(x, dx, in.width), in.stepsInside(y, dy, in.height)});
            const std::ptrdiff_t stride = std::ptrdiff_t(dy) * in.width + dx;
            for (int step = 1; step <= reach; ++step) {
                const int qx = x + dx * step, qy = y + dy * step;
                const std::size_t q = p + std::size_t(stride * step);
                if (in.difference[q] <= KeyInput::sameLevel) break;  // the layer ends
                const int contrast = KeyInput::largest(in.backdrop[p], in.backdrop[q]);
                if (contrast <= bestContrast) continue;
                if (const auto coverage = coverageOverTwo(in, p, q); coverage && !(shade && mayBeShade(in, qx, qy)))
                    best = coverage, bestContrast = contrast;
            }
        }
    return best;
}

// A soft edge is otherwise its surface's colour (a solid neighbour's, not one a grey laid thin
// explains: that is a shadow, on the same line from the backdrop) partly laid over the backdrop:
// the one that explains the pixel most closely tells the coverage.
std::optional<double> coverageOfEdge(const KeyInput& in, int x, int y) {
    const std::size_t p = in.index(x, y);
    std::optional<double> best;
    double bestMiss = roundingLevel;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            if (!(dx || dy) || !in.isDrawn(x + dx, y + dy) || in.isEdge(x + dx, y + dy)) continue;
            const std::size_t n = in.index(x + dx, y + dy);
            if (!isSolid(in, x + dx, y + dy) && coverageAsGrey(in, x + dx, y + dy)) continue;
            if (const auto fit = fitOfColour(in, p, in.drawn[n]); fit && fit->miss <= bestMiss)
                best = fit->coverage, bestMiss = fit->miss;
        }
    return best;
}

// The least coverage that explains the pixel with a colour of 0..255: less would take away more
// of the backdrop than is there.
double leastCoverage(const Levels& d, const Levels& b) {
    double least = 0;
    for (int k = 0; k < 3; ++k) {
        if (d[k] > b[k] + 1) least = std::max(least, double(d[k] - b[k] - 1) / (255 - b[k]));
        if (d[k] + 1 < b[k]) least = std::max(least, double(b[k] - d[k] - 1) / b[k]);
    }
    return least;
}

// Whether a layer pixel (what it drew over its own backdrop, and its coverage) explains this
// pixel too: the same layer over another backdrop.
bool explains(const KeyInput& in, std::size_t from, double coverage, std::size_t p) {
    for (int k = 0; k < 3; ++k) {
        const double colour = in.drawn[from][k] - (1 - coverage) * in.backdrop[from][k];
        if (std::abs(colour + (1 - coverage) * in.backdrop[p][k] - in.drawn[p][k]) > fitLevel) return false;
    }
    return true;
}

// The pixels along the rows, columns and diagonals through one, nearest first and as far as a
// layer is carried, until `visit` says it is done.
template <class F>
void visitNearestFirst(const KeyInput& in, int x, int y, F visit) {
    for (int step = 1; step <= carryRadius; ++step)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int qx = x + dx * step, qy = y + dy * step;
                if ((dx == 0 && dy == 0) || !in.inside(qx, qy)) continue;
                if (visit(in.index(qx, qy))) return;
            }
}

// Far from any second backdrop (a band's middle over a plain part of the picture), the layer is
// the one found nearest in the same drawing that explains the pixel.
std::optional<double> coverageCarriedOver(const KeyInput& in, const std::vector<std::optional<double>>& found, int x,
                                          int y) {
    const std::size_t p = in.index(x, y);
    std::optional<double> carried;
    visitNearestFirst(in, x, y, [&](std::size_t q) {
        if (found[q] && explains(in, q, *found[q], p)) carried = found[q];
        return carried.has_value();
    });
    return carried;
}

// A translucent layer over a plain backdrop cannot tell its coverage from its colour there; a
// rubber band's tells it by its outline, drawn in the layer's own colour, whole: a surface of
// one colour that ends across and along within two pixels of an outline of one colour C is
// that colour laid over the backdrop in the share that gives its own: D = B + a (C − B). The
// ways that meet an icon first tell nothing.
struct OutlineFit {
    double coverage;
    Levels colour;  // the outline's
};
std::optional<OutlineFit> coverageUnderOutline(const KeyInput& in, int x, int y) {
    constexpr int borderMost = 2;
    const std::size_t p = in.index(x, y);
    std::optional<Levels> outline;
    bool across = false, along = false;
    for (std::size_t w = 0; w < KeyInput::ways.size(); ++w) {
        const QPoint way = KeyInput::ways[w];
        QPoint at = QPoint(x, y) + way * in.sameRun[w][p];
        std::optional<QPoint> last;
        for (int step = 0; step <= borderMost && in.isDrawn(at.x(), at.y()); ++step, at += way) last = at;
        if (!last || in.isDrawn(at.x(), at.y())) continue;
        const Levels& c = in.drawn[in.index(last->x(), last->y())];
        if (outline && KeyInput::largest(*outline, c) > fitLevel) return std::nullopt;
        outline = c;
        (way.x() ? across : along) = true;
    }
    if (!across || !along) return std::nullopt;
    if (KeyInput::largest(*outline, in.backdrop[p]) < contrastLevel) return std::nullopt;
    const auto fit = fitOfColour(in, p, *outline);
    return fit && fit->miss <= fitLevel ? std::optional(OutlineFit{fit->coverage, *outline}) : std::nullopt;
}

// A selection box has no outline, but the file manager lays it in its rubber band's colour: a
// surface of one colour that such a colour, seen before, explains over a plain backdrop is that
// colour laid in part. Only a surface (one colour some pixels across and along), as many an
// icon's pixel lies on a line from the backdrop towards some colour; the rest of the box (between
// its label's glyphs) is carried over from there.
std::optional<double> coverageOfKnownLayer(const KeyInput& in, int x, int y, const std::vector<Levels>& colours) {
    constexpr int surfaceLeast = 6;
    const std::size_t p = in.index(x, y);
    if (in.sameRun[0][p] + in.sameRun[1][p] <= surfaceLeast || in.sameRun[2][p] + in.sameRun[3][p] <= surfaceLeast)
        return std::nullopt;
    for (const Levels& colour : colours) {
        if (KeyInput::largest(colour, in.backdrop[p]) < contrastLevel) continue;
        if (const auto fit = fitOfColour(in, p, colour); fit && fit->miss <= fitLevel) return fit->coverage;
    }
    return std::nullopt;
}

// Over a selection box a label's glyphs and their shadow are white and black laid over the box:
// from the nearest pixel of the box over the same backdrop (what the box alone gives there, and
// its coverage a), white or black laid over that in part (g) covers 1 − (1 − g)(1 − a).
std::optional<double> coverageOverKnownLayer(const KeyInput& in, const std::vector<std::optional<double>>& found,
                                             const std::vector<char>& knownLayer, int x, int y) {
    if (knownLayer.empty()) return std::nullopt;  // no box
    const std::size_t p = in.index(x, y);
    std::optional<double> coverage;
    visitNearestFirst(in, x, y, [&](std::size_t q) {
        if (!knownLayer[q] || KeyInput::largest(in.backdrop[p], in.backdrop[q]) > KeyInput::sameLevel) return false;
        for (const Levels& shade : {Levels{0, 0, 0}, Levels{255, 255, 255}})
            if (const auto fit = fitOver(in.drawn[p], in.drawn[q], shade); fit && fit->miss <= roundingLevel) {
                coverage = 1 - (1 - fit->coverage) * (1 - *found[q]);
                break;
            }
        return true;
    });
    return coverage;
}

// Adds the colours of the outlines found to those known, the latest last, a few at most.
void learnLayerColours(const std::vector<Levels>& found, LayerColours& known) {
    constexpr std::size_t mostKnown = 4;
    for (const Levels& colour : found) {
        const QRgb rgb = qRgb(colour[0], colour[1], colour[2]);
        std::erase_if(known, [&](QRgb c) { return KeyInput::largest(KeyInput::levelsOf(c), colour) <= fitLevel; });
        known.push_back(rgb);
        if (known.size() > mostKnown) known.erase(known.begin());
    }
}

double modelledCoverage(const KeyInput& in, const std::vector<std::optional<double>>& found,
                        const std::vector<char>& knownLayer, int x, int y) {
    if (!in.isDrawn(x, y)) {
        // A translucent layer may match the backdrop by chance: inside it, its neighbours tell.
        if (!in.isInsideDrawing(x, y)) return 0;
        const auto coverage = found[in.index(x, y)];
        return coverage && *coverage >= 0.05 ? *coverage : 0;
    }
    const std::size_t p = in.index(x, y);
    if (const auto coverage = found[p]) return *coverage;
    // A band's layer carries over its plain parts; a shadow's changes from pixel to pixel.
    const auto shade = coverageAsShade(in, p);
    if (!shade && !coverageAsEdgeOverShadow(in, x, y, 1))
        if (const auto coverage = coverageCarriedOver(in, found, x, y)) return *coverage;
    if (shade) return *shade;
    if (const auto coverage = coverageOverKnownLayer(in, found, knownLayer, x, y)) return *coverage;
    const bool edge = in.isEdge(x, y) && in.difference[p] >= faintLevel;
    if (edge)
        if (const auto coverage = coverageOfEdge(in, x, y)) return *coverage;
    // A grey, unless the pixel is a surface's (its own colour over another backdrop, or a solid
    // neighbour's: an icon's rim beside its soft edge over a light line, which looks like a
    // shadow there). An edge's own coverage was looked for above.
    const bool solid = isSolid(in, x, y);
    if (!solid && (edge || !coverageOfEdge(in, x, y)))
        if (const auto coverage = coverageAsEdgeOverShadow(in, x, y, solidCoverage)) return *coverage;
    // A surface's colour near its backdrop's is still whole where it runs on over another.
    if (solid) return 1;
    return std::min(1.0, double(in.difference[p]) / opaqueDifference);
}

double coverageAt(const KeyInput& in, const std::vector<std::optional<double>>& found,
                  const std::vector<char>& knownLayer, int x, int y) {
    const std::size_t i = in.index(x, y);
    const double coverage = modelledCoverage(in, found, knownLayer, x, y);
    return coverage > 0 ? std::max(coverage, leastCoverage(in.drawn[i], in.backdrop[i])) : 0;
}

// Fills the small clear spots inside solid surfaces of their colour.
void fillHoles(const KeyInput& in, std::vector<double>& coverage) {
    std::vector<char> seen(coverage.size(), 0);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            if (in.isDrawn(x, y) || seen[in.index(x, y)]) continue;
            // A spot borders on the drawing: only there can one start.
            if (!in.isDrawn(x - 1, y) && !in.isDrawn(x + 1, y) && !in.isDrawn(x, y - 1) && !in.isDrawn(x, y + 1))
                continue;
            // The spot: the clear pixels joined to this one, given up once it grows too large or
            // reaches the picture's edge.
            std::vector<QPoint> spot{{x, y}};
            seen[in.index(x, y)] = 1;
            bool closed = true;
            for (std::size_t i = 0; i < spot.size() && closed; ++i)
                for (const QPoint step : {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                    const QPoint n = spot[i] + step;
                    if (!in.inside(n.x(), n.y())) {
                        closed = false;
                        break;
                    }
                    if (in.isDrawn(n.x(), n.y()) || seen[in.index(n.x(), n.y())]) continue;
                    seen[in.index(n.x(), n.y())] = 1;
                    spot.push_back(n);
                    if (int(spot.size()) > holeMost) {
                        closed = false;
                        break;
                    }
                }
            if (!closed) continue;
            const auto& colour = in.drawn[in.index(x, y)];
            bool surface = true;
            for (const QPoint at : spot)
                for (int dy = -1; dy <= 1 && surface; ++dy)
                    for (int dx = -1; dx <= 1 && surface; ++dx) {
                        const int nx = at.x() + dx, ny = at.y() + dy;
                        if (!in.isDrawn(nx, ny)) continue;
                        const std::size_t n = in.index(nx, ny);
                        surface = coverage[n] >= 0.9 && KeyInput::largest(in.drawn[n], colour) <= holeLevel;
                    }
            if (surface)
                for (const QPoint at : spot) coverage[in.index(at.x(), at.y())] = 1;
        }
}

// Whether two backdrop pixels of the part differ enough to tell a layer's coverage; over one
// colour none do.
bool hasContrast(const KeyInput& in) {
    Levels least = {255, 255, 255}, most = {0, 0, 0};
    for (const Levels& b : in.backdrop)
        for (int k = 0; k < 3; ++k) least[k] = std::min(least[k], b[k]), most[k] = std::max(most[k], b[k]);
    return KeyInput::largest(least, most) >= contrastLevel;
}

// The key of one part of the drawing (RGB32 both), written into `out` at the same place.
void keyPart(const QImage& drawn, const QImage& backdrop, const QRect& part, LayerColours* layerColours,
             QImage& out) {
    const KeyInput in(drawn.copy(part), backdrop.copy(part));
    // First where a second backdrop under the same layer tells, or an outline of its colour, then
    // everywhere.
    std::vector<std::optional<double>> found(in.drawn.size());
    const bool contrast = hasContrast(in);
    std::vector<Levels> known, outlines;
    if (layerColours)
        for (const QRgb c : *layerColours) known.push_back(KeyInput::levelsOf(c));
    // Where a known layer colour told the coverage (empty if it told none).
    std::vector<char> knownLayer(known.empty() ? 0 : in.drawn.size(), 0);
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            const std::size_t i = in.index(x, y);
            if (contrast && (in.isDrawn(x, y) || in.isInsideDrawing(x, y))) found[i] = coverageFromNeighbours(in, x, y);
            if (found[i] || !in.isDrawn(x, y)) continue;
            if (const auto outline = coverageUnderOutline(in, x, y)) {
                found[i] = outline->coverage;
                if (std::find(outlines.begin(), outlines.end(), outline->colour) == outlines.end())
                    outlines.push_back(outline->colour);
            } else if (!known.empty()) {
                found[i] = coverageOfKnownLayer(in, x, y, known);
                knownLayer[i] = found[i].has_value();
            }
        }
    if (layerColours) learnLayerColours(outlines, *layerColours);
    if (std::find(knownLayer.begin(), knownLayer.end(), 1) == knownLayer.end()) knownLayer.clear();
    std::vector<double> coverage(in.drawn.size());
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) coverage[in.index(x, y)] = coverageAt(in, found, knownLayer, x, y);
    fillHoles(in, coverage);
    for (int y = 0; y < in.height; ++y) {
        auto* to = out.scanLine(part.y() + y) + std::size_t(part.x()) * 4;
        for (int x = 0; x < in.width; ++x, to += 4) {
            const std::size_t i = in.index(x, y);
            const int alpha = int(coverage[i] * 255 + 1e-6);
            // Premultiplied: what the pixel adds once the backdrop's share (1 − alpha) is taken
            // away, so that over its own backdrop it gives back the drawing.
            for (int k = 0; k < 3; ++k)
                to[k] = std::uint8_t(std::clamp(in.drawn[i][k] - in.backdrop[i][k] * (255 - alpha) / 255, 0, 255));
            to[3] = std::uint8_t(alpha);
        }
    }
}

// The bounds of what the file manager drew over its backdrop (RGB32 both).
QRect drawnBounds(const QImage& drawn, const QImage& backdrop) {
    return boundsWhere(drawn.size(), [&](int x, int y) {
        const QRgb d = reinterpret_cast<const QRgb*>(drawn.constScanLine(y))[x];
        const QRgb b = reinterpret_cast<const QRgb*>(backdrop.constScanLine(y))[x];
        return KeyInput::largest(KeyInput::levelsOf(d), KeyInput::levelsOf(b)) > KeyInput::sameLevel;
    });
}

}  // namespace

QImage keyAgainstBackdrop(const QImage& drawn, const QImage& backdrop, LayerColours* layerColours) {
    const QImage from = drawn.convertToFormat(QImage::Format_RGB32);
    if (backdrop.size() != from.size()) return from.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage under = backdrop.convertToFormat(QImage::Format_RGB32);
    // Where it shows the backdrop, a pixel is clear and keeps only its rounding's difference.
    QImage out(from.size(), QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < from.height(); ++y) {
        const auto* d = reinterpret_cast<const QRgb*>(from.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(under.constScanLine(y));
        auto* to = out.scanLine(y);
        for (int x = 0; x < from.width(); ++x, to += 4) {
            to[0] = std::uint8_t(std::max(0, qRed(d[x]) - qRed(b[x])));
            to[1] = std::uint8_t(std::max(0, qGreen(d[x]) - qGreen(b[x])));
            to[2] = std::uint8_t(std::max(0, qBlue(d[x]) - qBlue(b[x])));
            to[3] = 0;
        }
    }
    // The layers are modelled only around the drawing: nothing beyond two pixels from it (the
    // reach of its edges and of the holes in it) tells or takes a coverage.
    const QRect part = drawnBounds(from, under).adjusted(-2, -2, 2, 2) & from.rect();
    if (!part.isEmpty()) keyPart(from, under, part, layerColours, out);
    return out;
}

// The bounds of the pixels of a keyed picture that are not fully clear.
QRect notClear(const QImage& keyed) {
    return boundsWhere(keyed.size(), [&](int x, int y) { return keyed.constScanLine(y)[x * 4 + 3] != 0; });
}

}  // namespace nb::x11
