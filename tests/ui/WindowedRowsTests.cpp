// Which rows of a long list are built for a scroll position, and the gaps that stand for the rest.
#include "ui/WindowedRows.h"

#include <gtest/gtest.h>

namespace {

using nb::ui::RowPiece;
using nb::ui::RowPoint;
using nb::ui::RowSpan;
using nb::ui::rowAt;
using nb::ui::rowPieces;
using nb::ui::rowsInBand;
using nb::ui::rowTops;

// The tops and the gaps are both computed with this value; a different one in either place would
// make the heights disagree.
constexpr int spacing = 10;

std::vector<int> same(int count, int height) { return std::vector<int>(std::size_t(count), height); }

TEST(RowTops, EachRowStartsOneSpacingBelowTheLast) {
    // The result has one entry more than there are rows: the last is where a further row would
    // start, here 150 + 140 + 10 = 300. An empty list therefore still gives a single 0.
    EXPECT_EQ(rowTops({}, spacing), std::vector<int>({0}));
    EXPECT_EQ(rowTops({90, 40, 140}, spacing), std::vector<int>({0, 100, 150, 300}));
}

struct BandCase {
    const char* name;
    std::vector<int> heights;
    int top, height, margin;
    // Half open: first is built and end is not, so equal values mean no rows.
    RowSpan span;
};

TEST(RowsInBand, TheRowsThatMeetTheViewAndItsMargins) {
    const std::vector<int> thousand = same(1000, 90);  // rows 100 apart
    std::vector<int> measured = thousand;
    for (int i = 500; i < 510; ++i) measured[std::size_t(i)] = 40;  // measured smaller than estimated
    // With a margin the band grows on both sides. For "middle" it runs from 49550 to 50900: row
    // 495 ends at 49590 and is in, row 509 starts at 50900 and is out. A band past the list still
    // yields the last row. In "measured" rows 500 to 509 start 50 apart, so row 508 at 50400 is in
    // and row 509 at 50450 is out.
    const BandCase cases[] = {
        {"start", thousand, 0, 450, 450, {0, 9}},
        {"start, above the list's top", thousand, -14, 450, 450, {0, 9}},
        {"middle", thousand, 50000, 450, 450, {495, 509}},
        {"middle, no margin", thousand, 50000, 450, 0, {500, 505}},
        {"a row's last pixel", thousand, 50089, 1, 0, {500, 501}},
        {"end", thousand, 100000 - 450, 450, 450, {991, 1000}},
        {"past the end", thousand, 200000, 450, 450, {999, 1000}},
        {"empty list", {}, 0, 450, 450, {0, 0}},
        {"one row", {90}, 0, 450, 450, {0, 1}},
        {"view taller than the list", same(3, 90), 0, 2000, 450, {0, 3}},
        // Rows 500–509 measured at half the estimate: more of them meet the same band.
        {"estimates", thousand, 50000, 450, 0, {500, 505}},
        {"measured", measured, 50000, 450, 0, {500, 509}},
    };
    for (const BandCase& c : cases) {
        SCOPED_TRACE(c.name);
        const RowSpan span = rowsInBand(rowTops(c.heights, spacing), c.top, c.height, c.margin);
        EXPECT_EQ(span.first, c.span.first);
        EXPECT_EQ(span.end, c.span.end);
    }
}

struct PiecesCase {
    const char* name;
    RowSpan span;
    // A row that is built even when it lies outside the span; empty for none.
    std::optional<int> kept;
    std::vector<RowPiece> pieces;
};

TEST(RowPieces, ARunOfRowsNotBuiltIsAGapAsTallAsThemAndTheirSpacing) {
    const std::vector<int> tops = rowTops(same(10, 90), spacing);  // the list is 990 tall
    // A piece with row -1 is a gap. For n rows of 90 it is n * 100 - 10 tall, because the spacing
    // after its last row comes from the layout: one row gives 90, two give 190, three give 290.
    // Where the kept row touches the span, no gap stands between them.
    const RowPiece gap1{-1, 90}, gap2{-1, 190}, gap3{-1, 290};
    const PiecesCase cases[] = {
        {"every row", {0, 10}, {}, {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}},
        {"start", {0, 3}, {}, {{0}, {1}, {2}, {-1, 690}}},
        {"middle", {4, 6}, {}, {{-1, 390}, {4}, {5}, {-1, 390}}},
        {"end", {7, 10}, {}, {{-1, 690}, {7}, {8}, {9}}},
        {"kept above", {4, 6}, 1, {gap1, {1}, gap2, {4}, {5}, {-1, 390}}},
        {"kept below", {4, 6}, 9, {{-1, 390}, {4}, {5}, gap3, {9}}},
        {"kept next to the span", {4, 6}, 6, {{-1, 390}, {4}, {5}, {6}, gap3}},
        {"kept inside the span", {4, 6}, 5, {{-1, 390}, {4}, {5}, {-1, 390}}},
        {"no rows", {0, 0}, {}, {{-1, 990}}},
    };
    for (const PiecesCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rowPieces(tops, spacing, c.span, c.kept), c.pieces);
    }
    EXPECT_TRUE(rowPieces(rowTops({}, spacing), spacing, {}).empty()) << "an empty list has no piece";
}

TEST(RowPieces, TheBuiltListIsAsTallAsTheWholeOne) {
    const std::vector<int> heights = {90, 40, 140, 60, 60, 200, 30};
    const std::vector<int> tops = rowTops(heights, spacing);
    // Tries each non-empty span of the seven rows, so gaps occur above, below, on both sides and
    // not at all.
    for (int first = 0; first < 7; ++first)
        for (int end = first + 1; end <= 7; ++end) {
            int height = 0, pieces = 0;
            for (const RowPiece& p : rowPieces(tops, spacing, {first, end})) {
                height += p.row >= 0 ? heights[std::size_t(p.row)] : p.gap;
                ++pieces;
            }
            height += (pieces - 1) * spacing;  // the layout's spacing between pieces
            // For rows 2 to 3, end excluded, the pieces are a gap of 140, the row of 140 and a gap
            // of 380. With two spacings that makes 680, the same as 690 - 10 for the whole list.
            EXPECT_EQ(height, tops.back() - spacing) << first << "–" << end;
        }
}

TEST(RowAt, TheRowAPointFallsInAndHowFarBelowItsTop) {
    // The tops are 0, 100, 150 and 300. The last belongs to no row, so a point beyond it stays
    // with row 2: 500 - 150 = 350.
    const std::vector<int> tops = rowTops({90, 40, 140}, spacing);
    EXPECT_EQ(rowAt(tops, 0), (RowPoint{0, 0}));
    EXPECT_EQ(rowAt(tops, -14), (RowPoint{0, -14})) << "above the list";
    EXPECT_EQ(rowAt(tops, 95), (RowPoint{0, 95})) << "in the spacing below a row";
    EXPECT_EQ(rowAt(tops, 100), (RowPoint{1, 0}));
    EXPECT_EQ(rowAt(tops, 180), (RowPoint{2, 30}));
    EXPECT_EQ(rowAt(tops, 500), (RowPoint{2, 350})) << "past the end";
    // With no rows there is nothing to fall in, and the default point comes back whatever the
    // position.
    EXPECT_EQ(rowAt(rowTops({}, spacing), 40), (RowPoint{}));
}

}  // namespace
