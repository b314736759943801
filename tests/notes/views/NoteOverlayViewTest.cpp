// The notes drawn over the wallpaper: which notes, where, and how they look when rendered.
#include "notes/NoteLayout.h"
#include "notes/NotesTestSupport.h"
#include "notes/views/DesktopFiles.h"
#include "notes/views/NoteOverlayView.h"
#include "notes/views/NoteStyle.h"

#include "support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <cstdlib>

namespace nb {
namespace {

class FakeQuests : public QuestNotes {
public:
    std::vector<ActiveQuestNote> quests;
    std::vector<ActiveQuestNote> activeQuests() const override { return quests; }
};

WallNote note(const QString& text, std::int64_t slot = 4) {
    WallNote n;
    n.text = text;
    n.slot = slot;
    return n;
}

// The note layer drawn as the wallpaper draws it (premultiplied source over, at its whole-pixel
// corner) onto `image`.
void drawOnto(QImage& image, const NoteOverlayView& view) {
    const NoteOverlayView::Layer& layer = view.layer();
    QPainter p(&image);
    p.drawImage(layer.corner, layer.image);
}

// Every shown label rendered afresh and drawn in order at its frame less the shadow margin, in
// device pixels, on a transparent image of the view's pixel size.
QImage eachLabelDrawn(const NoteOverlayView& view, DesktopFiles& files) {
    const qreal dpr = view.devicePixelRatio();
    QImage image((QSizeF(view.size()) * dpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const auto frames = view.labelFrames();
    for (std::size_t i = 0; i < frames.size(); ++i) {
        NoteLabel label(view.shownNotes()[i], files);
        label.setReminderBorder(view.shownNotes()[i].reminderDue);
        QImage rendered = label.render(dpr);
        rendered.setDevicePixelRatio(1);
        const QPointF margin(NoteLabel::shadowMargin, NoteLabel::shadowMargin);
        p.drawImage(((frames[i].topLeft() - margin) * dpr).toPoint(), rendered);
    }
    return image;
}

// The largest difference of two images in any channel, in 8-bit levels.
int largestDifference(const QImage& a, const QImage& b) {
    int most = 0;
    for (int y = 0; y < a.height(); ++y) {
        const uchar* ra = a.constScanLine(y);
        const uchar* rb = b.constScanLine(y);
        for (int x = 0; x < a.bytesPerLine(); ++x) most = std::max(most, std::abs(int(ra[x]) - int(rb[x])));
    }
    return most;
}

// The labels on a transparent image of the view's size.
QImage renderTransparent(const NoteOverlayView& view) {
    QImage image((QSizeF(view.size()) * view.devicePixelRatio()).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    drawOnto(image, view);
    return image;
}

bool regionIsEmpty(const QImage& image, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y).alpha() != 0) return false;
    return true;
}

class NoteOverlayViewTest : public ::testing::Test {
protected:
    test::StoreRig rig;
    FakeQuests quests;
    DesktopFiles files{{QString(), QString()}};

    NoteStore& store() {
        if (!rig.store) {
            rig.make();
            rig.store->notes.setQuestNotes(&quests);
        }
        return rig.store->notes;
    }
    std::unique_ptr<NoteOverlayView> view(QSize size = {1440, 900}) {
        auto v = std::make_unique<NoteOverlayView>(store(), files);
        v->reload();
        v->resize(size);
        return v;
    }
};

TEST_F(NoteOverlayViewTest, EmptyStoreLeavesATransparentOverlay) {
    store().setNotes({});
    auto v = view({320, 200});
    EXPECT_TRUE(v->shownNotes().empty());
    EXPECT_TRUE(v->layer().image.isNull());
    const QImage image = renderTransparent(*v);
    EXPECT_TRUE(regionIsEmpty(image, image.rect()));
}

TEST_F(NoteOverlayViewTest, LabelsStandWhereTheLayoutPutsThemWithYTurnedDown) {
    WallNote topLeft = note("top left", 0);
    WallNote centre = note("centre", 4);
    WallNote stacked = note("stacked under centre", 4);
    WallNote free = note("free");
    free.posX = 0.25;
    free.posY = 0.25;  // a quarter up from the bottom
    store().setNotes({topLeft, centre, stacked, free});
    auto v = view();
    ASSERT_EQ(v->shownNotes().size(), 4u);
    const auto frames = v->labelFrames();
    ASSERT_EQ(frames.size(), 4u);

    // Against the layout rule, with y turned from up to down.
    std::vector<NoteLayout::Label> labels;
    for (std::size_t i = 0; i < frames.size(); ++i) labels.push_back({&v->shownNotes()[i], frames[i].size()});
    const auto origins = NoteLayout::origins(labels, QSizeF(1440, 900));
    ASSERT_TRUE(origins);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_DOUBLE_EQ(frames[i].left(), (*origins)[i].x()) << i;
        EXPECT_DOUBLE_EQ(frames[i].bottom(), 900 - (*origins)[i].y()) << i;
        EXPECT_EQ(frames[i].size(), NoteLabel(v->shownNotes()[i], files).size()) << i;
    }
    // And in plain numbers: the top row's centre 104 below the top edge and the left
    // column's 60 from the left; the middle row's centre 428 up from the bottom; a free note
    // a quarter up from the bottom; a stacked note lower down.
    EXPECT_NEAR(frames[0].center().y(), 104, 0.5);
    EXPECT_NEAR(frames[0].center().x(), 60, 0.5);
    EXPECT_NEAR(frames[1].center().y(), 900 - 428, 0.5);
    EXPECT_NEAR(frames[1].center().x(), 720, 0.5);
    EXPECT_GT(frames[2].top(), frames[1].bottom());
    EXPECT_NEAR(frames[3].center().y(), 900 * 0.75, 0.5);
    EXPECT_NEAR(frames[3].center().x(), 1440 * 0.25, 0.5);

    // The painted labels are where the frames say, with the background colour inside.
    const QImage image = renderTransparent(*v);
    for (const QRectF& f : frames) {
        const QColor inside = image.pixelColor(int(f.left() + 5), int(f.center().y()));
        EXPECT_GT(inside.alpha(), 150);
        EXPECT_NEAR(inside.redF() / inside.alphaF(), 0.16, 0.05);  // Slate
    }
    EXPECT_TRUE(regionIsEmpty(image, QRect(1200, 300, 200, 100)));
}

TEST_F(NoteOverlayViewTest, ResizingMovesLabelsWithoutAReload) {
    store().setNotes({note("x", 8)});  // narrow enough to stand at the column's centre
    auto v = view({800, 600});
    const QSizeF size = v->labelFrames()[0].size();
    EXPECT_DOUBLE_EQ(v->labelFrames()[0].center().x(), 800 - 60);
    EXPECT_DOUBLE_EQ(v->labelFrames()[0].center().y(), 600 - 60);
    v->resize({1200, 700});
    EXPECT_DOUBLE_EQ(v->labelFrames()[0].center().x(), 1200 - 60);
    EXPECT_DOUBLE_EQ(v->labelFrames()[0].center().y(), 700 - 60);
    EXPECT_EQ(v->labelFrames()[0].size(), size);
}

// One layer holds the labels as if each were drawn at its frame less the shadow margin.
TEST_F(NoteOverlayViewTest, TheLayerIsTheLabelsDrawnAtTheirFramesInDevicePixels) {
    WallNote free = note("free, over the corner one");
    free.posX = 0.9;
    free.posY = 0.1;
    store().setNotes({note("x", 8), note("y", 0), note("under y", 0), free});
    for (const qreal dpr : {1.0, 2.0}) {
        NoteOverlayView v(store(), files, dpr);
        v.reload();
        v.resize({1000, 500});
        const QImage layer = renderTransparent(v);
        EXPECT_EQ(layer, eachLabelDrawn(v, files)) << dpr;
        // The layer covers the labels' part of the screen only.
        QRect images;
        for (const QRectF& f : v.labelFrames())
            images |= QRectF((f.topLeft() - QPointF(12, 12)) * dpr, (f.size() + QSizeF(24, 24)) * dpr).toRect();
        EXPECT_EQ(QRect(v.layer().corner, v.layer().image.size()), images) << dpr;
    }
}

// A label under enough later ones is left out; under a few it still shows through. Either way the
// picture stays within one 8-bit level of every label drawn.
TEST_F(NoteOverlayViewTest, OnlyBuriedLabelsAreLeftOut) {
    for (const int over : {2, 3, 11}) {
        std::vector<WallNote> pile;
        WallNote small = note(QStringLiteral("small"));
        small.posX = small.posY = 0.5;
        small.size = 0;
        pile.push_back(small);
        for (int i = 1; i <= over; ++i) {
            WallNote n = note(QStringLiteral("a wide note\nof three lines\nover the small one %1").arg(i));
            n.posX = 0.5 + 0.002 * i;
            n.posY = 0.5;
            n.colorIndex = i % 8;
            n.size = 2;
            pile.push_back(n);
        }
        store().setNotes(pile);
        auto v = view({800, 600});
        EXPECT_LE(largestDifference(renderTransparent(*v), eachLabelDrawn(*v, files)), 1) << over;
    }
}

// A reload keeps what was built when the notes to show are drawn as before (a change elsewhere
// in the store), and builds anew when a label may look different.
TEST_F(NoteOverlayViewTest, AReloadKeepsTheLayerOnlyWhileTheLabelsAreDrawnAlike) {
    const WallNote first = note(QStringLiteral("caf\u00e9"), 0);
    WallNote filed = first;
    filed.isChecklist = true;
    filed.items = {ChecklistItem(QStringLiteral("report"), false, QStringLiteral("/nowhere/report.txt"))};
    struct Case {
        const char* change;
        WallNote before;
        std::function<void(WallNote&)> edit;
        bool kept;
    };
    const std::vector<Case> cases{
        {"nothing", first, [](WallNote&) {}, true},
        {"the text", first, [](WallNote& n) { n.text = QStringLiteral("tea"); }, false},
        {"the text's code points alone", first, [](WallNote& n) { n.text = QStringLiteral("cafe\u0301"); }, false},
        {"the colour", first, [](WallNote& n) { n.colorIndex = 3; }, false},
        {"nothing, with a file's icon", filed, [](WallNote&) {}, false},
    };
    for (const Case& c : cases) {
        store().setNotes({c.before, note(QStringLiteral("second"), 8)});
        auto v = view({800, 600});
        const qint64 built = v->layer().image.cacheKey();
        std::vector<WallNote> notes = store().notes();
        c.edit(notes.front());
        store().setNotes(notes);
        EXPECT_EQ(v->reload(), !c.kept) << c.change;
        EXPECT_EQ(v->layer().image.cacheKey() == built, c.kept) << c.change;
        EXPECT_EQ(renderTransparent(*v), eachLabelDrawn(*v, files)) << c.change;
    }
}

// 150 notes in stacks and free ones over and under them, then a small note under a pile of six
// wide ones just deep enough to bury it.
std::vector<WallNote> pileOfNotes() {
    std::vector<WallNote> wall;
    for (int i = 0; i < 150; ++i) {
        WallNote n = note(QStringLiteral("note %1").arg(i), i % 9);
        n.colorIndex = i % 8;
        if (i % 5 == 0) {  // free ones, over and under the stacks
            n.posX = 0.1 + 0.006 * i;
            n.posY = 0.2 + 0.004 * i;
        }
        wall.push_back(n);
    }
    WallNote small = note(QStringLiteral("small"));  // under a pile just deep enough to bury it
    small.posX = 0.7;
    small.posY = 0.6;
    small.size = 0;
    wall.push_back(small);
    for (int i = 1; i <= 6; ++i) {
        WallNote n = note(QStringLiteral("a wide note\nof three lines\nover the small one %1").arg(i));
        n.posX = 0.7 + 0.002 * i;
        n.posY = 0.6;
        n.size = 2;
        n.colorIndex = i % 8;
        wall.push_back(n);
    }
    return wall;
}

// A change to a few of many notes redraws the layer in part; the picture is the one a view
// composing every label anew draws, whatever the change did to the labels around it.
TEST_F(NoteOverlayViewTest, AChangedLayerIsTheOneComposedAnew) {
    const std::vector<WallNote> wall = pileOfNotes();
    const auto at = [](int i) { return [i](std::vector<WallNote>& notes) -> WallNote& { return notes[i]; }; };
    struct Case {
        const char* change;
        std::function<void(std::vector<WallNote>&)> edit;
    };
    const std::vector<Case> cases{
        {"a letter, the label as wide", [&](auto& n) { at(10)(n).text = QStringLiteral("nose 10"); }},
        {"a wider label", [&](auto& n) { at(10)(n).text += QStringLiteral(" and more"); }},
        {"a taller label, moving the stack below", [&](auto& n) { at(1)(n).text += QStringLiteral("\nsecond line"); }},
        {"the top label of a pile", [&](auto& n) { at(149)(n).colorIndex = 3; }},
        {"a label deep in a pile", [&](auto& n) { at(91)(n).text = QStringLiteral("buried"); }},
        {"a free label moved across the screen", [&](auto& n) { at(50)(n).posX = 0.95; }},
        {"a label brought out from the stacks", [&](auto& n) { at(99)(n).posX = at(99)(n).posY = 0.5; }},
        {"the pile's top label moved away, bringing out the one it buried", [&](auto& n) { at(156)(n).posX = 0.05; }},
        {"a label in the pile made smaller", [&](auto& n) { at(153)(n).size = 0; }},
        {"a label over the pile", [&](auto& n) { at(10)(n).posX = at(10)(n).posY = 0.6; }},
        {"a due reminder", [&](auto& n) { at(3)(n).reminderDue = true; }},
        {"a label hidden", [&](auto& n) { at(7)(n).hiddenOnDesktop = true; }},
        {"every label", [&](auto& n) { for (WallNote& x : n) x.colorIndex = 5; }},
        {"two labels, then one of them again before the layer is built",
         [&](auto& n) {
             at(20)(n).text = QStringLiteral("first");
             at(21)(n).colorIndex = 2;  // the label as large
         }},
    };
    for (const qreal dpr : {1.0, 2.0}) {
        for (const Case& c : cases) {
            store().setNotes(wall);
            NoteOverlayView v(store(), files, dpr);
            v.reload();
            v.resize({900, 600});
            v.layer();
            std::vector<WallNote> notes = store().notes();
            c.edit(notes);
            store().setNotes(notes);
            ASSERT_TRUE(v.reload()) << c.change;
            if (std::string(c.change).starts_with("two")) {
                v.build(std::chrono::milliseconds(0));
                notes[20].text = QStringLiteral("first, again");
                store().setNotes(notes);
                ASSERT_TRUE(v.reload());
            }
            while (!v.build(std::chrono::milliseconds(5))) {}
            NoteOverlayView fresh(store(), files, dpr);
            fresh.reload();
            fresh.resize(v.size());
            EXPECT_EQ(v.layer().corner, fresh.layer().corner) << c.change << " at " << dpr;
            EXPECT_EQ(v.layer().image, fresh.layer().image) << c.change << " at " << dpr;
        }
    }
}

// Keys typed into one label among many, with changes around it between them: after each, the layer
// is the one a view composing every label anew draws.
TEST_F(NoteOverlayViewTest, KeysTypedAmongManyNotesKeepTheLayerTheOneComposedAnew) {
    // Note 10 is a free label over note 5 and under note 15; note 150 lies under the pile of 151 … 156.
    const auto typed = [](const QString& keys) { return [keys](std::vector<WallNote>& n) { n[10].text += keys; }; };
    struct Step {
        const char* change;
        std::function<void(std::vector<WallNote>&)> edit;
    };
    const std::vector<Step> steps{
        {"a key", typed(QStringLiteral("a"))},
        {"a second key", typed(QStringLiteral("b"))},
        {"a third key", typed(QStringLiteral("c"))},
        {"the label under the pile moved out from under it", [](auto& n) { n[150].posX = 0.52; }},
        {"a key on the pile's top", [](auto& n) { n[156].text += QStringLiteral("p"); }},
        {"a second key on the pile's top", [](auto& n) { n[156].text += QStringLiteral("q"); }},
        {"the label under the pile moved back, buried", [](auto& n) { n[150].posX = 0.7; }},
        {"a key on the pile's top over it", [](auto& n) { n[156].text += QStringLiteral("r"); }},
        {"a label below it in another colour", [](auto& n) { n[5].colorIndex = 6; }},
        {"a key after it", typed(QStringLiteral("d"))},
        {"a label below it moved a little", [](auto& n) { *n[5].posX += 0.01; }},
        {"a key after the move", typed(QStringLiteral("e"))},
        {"a label below it made larger", [](auto& n) { n[5].size = 3; }},
        {"a key after the resize", typed(QStringLiteral("f"))},
        {"a label above it in another colour", [](auto& n) { n[15].colorIndex = 1; }},
        {"a key under the changed label", typed(QStringLiteral("g"))},
        {"a much wider label", typed(QStringLiteral(" and a good deal more text than before"))},
        {"a key in the wide label", typed(QStringLiteral("h"))},
        {"a second line", typed(QStringLiteral("\nand a second line"))},
        {"a key on it", typed(QStringLiteral("i"))},
        {"a label below it hidden", [](auto& n) { n[5].hiddenOnDesktop = true; }},
        {"a key over the hidden one", typed(QStringLiteral("j"))},
        {"a label below it deleted", [](auto& n) { n.erase(n.begin() + 4); }},
        {"a key after the deletion", [](auto& n) { n[9].text += QStringLiteral("k"); }},
        {"another key", [](auto& n) { n[9].text += QStringLiteral("l"); }},
        {"a key in another label", [](auto& n) { n[30].text += QStringLiteral("m"); }},
        {"a key back in the first", [](auto& n) { n[9].text += QStringLiteral("n"); }},
        {"the typed label moved across the screen", [](auto& n) { n[9].posX = 0.8; }},
        {"a key where it now stands", [](auto& n) { n[9].text += QStringLiteral("o"); }},
    };
    for (const qreal dpr : {1.0, 2.0}) {
        store().setNotes(pileOfNotes());
        NoteOverlayView v(store(), files, dpr);
        v.reload();
        v.resize({900, 600});
        v.layer();
        for (std::size_t k = 0; k < steps.size(); ++k) {
            const Step& step = steps[k];
            std::vector<WallNote> notes = store().notes();
            step.edit(notes);
            store().setNotes(notes);
            ASSERT_TRUE(v.reload()) << step.change;
            // Every other step is built in slices, begun before the change that follows.
            if (k % 2 == 0) v.build(std::chrono::milliseconds(0));
            if (k % 2 == 1) while (!v.build(std::chrono::milliseconds(1))) {}
            NoteOverlayView fresh(store(), files, dpr);
            fresh.reload();
            fresh.resize(v.size());
            EXPECT_EQ(v.layer().corner, fresh.layer().corner) << step.change << " at " << dpr;
            EXPECT_EQ(v.layer().image, fresh.layer().image) << step.change << " at " << dpr;
        }
    }
}

// The layer is built in slices between events; a question about it builds what is missing.
TEST_F(NoteOverlayViewTest, BuildsLabelsInSlicesAndAnswersWithAllOfThem) {
    std::vector<WallNote> many;
    for (int i = 0; i < 40; ++i) many.push_back(note(QStringLiteral("note %1").arg(i), i % 9));
    store().setNotes(many);
    NoteOverlayView v(store(), files);
    v.resize({1440, 900});
    EXPECT_TRUE(v.layer().image.isNull()) << "shown before a reload";
    v.reload();
    EXPECT_EQ(v.shownNotes().size(), 40u);
    EXPECT_FALSE(v.build(std::chrono::milliseconds(0)));
    int slices = 1;
    while (!v.build(std::chrono::milliseconds(1))) ++slices;
    EXPECT_GT(slices, 1);
    EXPECT_EQ(renderTransparent(v), eachLabelDrawn(v, files));

    v.reload();
    EXPECT_EQ(v.labelFrames().size(), 40u);  // measured at once when asked
    EXPECT_FALSE(v.layer().image.isNull());  // composed at once when asked
    EXPECT_TRUE(v.build(std::chrono::milliseconds(0)));
}

TEST_F(NoteOverlayViewTest, HiddenAutomatedAndQuestNotesAreNotDrawn) {
    WallNote shown = note("shown", 0);
    WallNote hidden = note("hidden", 2);
    hidden.hiddenOnDesktop = true;
    WallNote automated = note("automated", 6);
    automated.systemKind = noteKind::automated;
    WallNote today = note("today", 7);
    today.systemKind = noteKind::todaySchedule;
    WallNote quest = note("quest", 8);
    WallNote blank = note("", 5);
    store().setNotes({shown, hidden, automated, today, quest, blank});
    quests.quests = {{quest.id, 3, std::nullopt}};

    int scene = 98;  // the quest's own map
    auto v = view();
    v->setDisplayedScene([&] { return scene; });
    v->reload();
    auto texts = [&] {
        QStringList out;
        for (const WallNote& n : v->shownNotes()) out << n.text;
        return out;
    };
    EXPECT_EQ(texts(), QStringList({"shown", "today"}));
    const QImage image = renderTransparent(*v);
    // Top right (hidden), bottom left (automated) and bottom right (quest) stay empty.
    EXPECT_TRUE(regionIsEmpty(image, QRect(1300, 60, 120, 80)));
    EXPECT_TRUE(regionIsEmpty(image, QRect(20, 780, 100, 100)));
    EXPECT_TRUE(regionIsEmpty(image, QRect(1300, 780, 120, 100)));

    scene = 12;
    v->reload();
    EXPECT_EQ(texts(), QStringList({"shown", "today", "quest"}));
    EXPECT_FALSE(regionIsEmpty(renderTransparent(*v), QRect(1300, 820, 120, 60)));
}

TEST_F(NoteOverlayViewTest, MarkupIsDrawnLiterally) {
    const QString typed = QStringLiteral("<b>x</b>");
    store().setNotes({note(typed)});
    auto v = view();
    const double width = v->labelFrames()[0].width();
    EXPECT_EQ(width, NoteLabel(note(typed), files).size().width());
    // Interpreted, the label would be as narrow as a bold "x".
    EXPECT_GT(width, NoteLabel(note(QStringLiteral("xx")), files).size().width() + 20);
}

TEST_F(NoteOverlayViewTest, DueReminderBorderComesAndGoes) {
    store().setNotes({note("call", 4)});
    const QUuid id = store().notes()[0].id;
    store().setReminder(id, Date{1.0});
    store().fireDueReminders(Date{2.0});
    ASSERT_TRUE(store().notes()[0].reminderDue);
    auto v = view();
    auto edge = [&] {
        const QRectF f = v->labelFrames()[0];
        return renderTransparent(*v).pixelColor(int(f.left() + 1), int(f.center().y()));
    };
    const QColor pink = edge();
    EXPECT_GT(pink.redF(), 0.8);
    EXPECT_LT(pink.greenF(), 0.4);

    store().dismissReminder(id);
    v->reload();
    const QColor plain = edge();
    EXPECT_LT(plain.redF(), 0.4);
}

TEST_F(NoteOverlayViewTest, TwoScreensShowTheSameNotesEachWithinItsBounds) {
    store().setNotes({note("one", 2), note("two", 6)});
    auto wide = view({1920, 1080});
    auto small = view({1024, 768});
    ASSERT_EQ(wide->shownNotes().size(), 2u);
    ASSERT_EQ(small->shownNotes().size(), 2u);
    EXPECT_DOUBLE_EQ(wide->labelFrames()[0].center().x(), 1920 - 60);
    EXPECT_DOUBLE_EQ(small->labelFrames()[0].center().x(), 1024 - 60);
    EXPECT_DOUBLE_EQ(wide->labelFrames()[1].center().y(), 1080 - 60);
    EXPECT_DOUBLE_EQ(small->labelFrames()[1].center().y(), 768 - 60);
    for (const auto* v : {wide.get(), small.get()})
        for (const QRectF& f : v->labelFrames()) EXPECT_TRUE(QRectF(v->rect()).contains(f));
}

// Saves a render over a dark gradient when NB_NOTE_SHOTS names a folder, for looking at.
TEST_F(NoteOverlayViewTest, AnArrivingThumbnailRedrawsOnlyTheNotesShowingTheFile) {
    TempDir desktop;
    DesktopFiles withFiles({desktop.dir.path(), QString()});
    QImage photo(400, 240, QImage::Format_RGB32);
    photo.fill(QColor(60, 160, 90));
    const QString photoPath = desktop.file("holiday.png");
    ASSERT_TRUE(photo.save(photoPath));
    const QString docPath = desktop.file("budget.ods");
    QFile doc(docPath);
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();

    auto withLine = [](const QString& title, const QString& path, bool checklist) {
        WallNote n = note(title);
        n.isChecklist = checklist;
        n.items = {ChecklistItem(title, false, path)};
        return n;
    };
    // The photo in a checklist, the document in a checklist, plain text, and the photo's line
    // kept in a note shown in text form (which draws no icon).
    store().setNotes({withLine("photo", photoPath, true), withLine("doc", docPath, true), note("plain", 0),
                      withLine("text form", photoPath, false)});
    auto v = std::make_unique<NoteOverlayView>(store(), withFiles);
    int redraws = 0;
    v->setLabelsRedrawn([&] { ++redraws; });
    int storeChanges = 0;
    QObject::connect(&store(), &NoteStore::notesChanged, [&] { ++storeChanges; });
    v->reload();
    v->resize({1280, 720});
    const QImage before = renderTransparent(*v);  // building asks for the thumbnails
    ASSERT_EQ(v->shownNotes().size(), 4u);
    rig.clearRecords();

    withFiles.waitForThumbnails();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(redraws, 1);
    EXPECT_FALSE(v->build(std::chrono::milliseconds(0))) << "the layer is composed again";
    // The photo's label now draws the thumbnail (a wider icon, so a wider label), as a new
    // label would.
    NoteLabel fresh(v->shownNotes()[0], withFiles);
    EXPECT_EQ(v->labelFrames()[0].size(), fresh.size());
    const QImage after = renderTransparent(*v);
    EXPECT_NE(after, before);
    EXPECT_EQ(after, eachLabelDrawn(*v, withFiles));
    // Nothing about the notes or settings changed.
    EXPECT_EQ(rig.saves(), 0);
    EXPECT_EQ(storeChanges, 0);
}

TEST_F(NoteOverlayViewTest, RenderForLooking) {
    const QString folder = qEnvironmentVariable("NB_NOTE_SHOTS");
    if (folder.isEmpty()) GTEST_SKIP() << "set NB_NOTE_SHOTS to a folder to save a render";
    WallNote plain = note("Water the plants\nand call <b>Mum</b> & Dad", 0);
    WallNote list = note("Errands", 2);
    list.isChecklist = true;
    list.items = {ChecklistItem("post office", false), ChecklistItem("bank", true), ChecklistItem("baker", false)};
    list.colorIndex = 1;
    list.textColorIndex = 2;
    WallNote outlined = note("Outlined large", 4);
    outlined.size = 2;
    outlined.outline = true;
    outlined.fontIndex = 1;
    outlined.colorIndex = 2;
    WallNote due = note("Dentist at 3", 6);
    due.colorIndex = 3;
    WallNote mono = note("Typewriter font here", 7);
    mono.fontIndex = 4;
    mono.size = 0;
    mono.colorIndex = 4;
    mono.textColorIndex = 7;
    // A checklist with a file line: a photo (thumbnail) and a document (file-type icon).
    TempDir desktop;
    DesktopFiles withFiles({desktop.dir.path(), QString()});
    QImage photo(400, 240, QImage::Format_RGB32);
    photo.fill(QColor(60, 160, 90));
    ASSERT_TRUE(photo.save(desktop.file("holiday.png")));
    QFile doc(desktop.file("budget.ods"));
    ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
    doc.close();
    withFiles.icon(desktop.file("holiday.png"));
    withFiles.waitForThumbnails();
    QCoreApplication::sendPostedEvents();
    WallNote filesNote = note("Desktop", 5);
    filesNote.isChecklist = true;
    filesNote.size = 0;
    filesNote.items = {ChecklistItem("holiday", false, desktop.file("holiday.png")),
                       ChecklistItem("budget", true, desktop.file("budget.ods")), ChecklistItem("plain line", false)};
    store().setNotes({plain, list, outlined, due, mono, filesNote});
    store().setReminder(store().notes()[3].id, Date{1.0});
    store().fireDueReminders(Date{2.0});
    auto v = std::make_unique<NoteOverlayView>(store(), withFiles);
    v->reload();
    v->resize({1280, 720});
    QImage image(v->size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, 720);
    sky.setColorAt(0, QColor(30, 40, 90));
    sky.setColorAt(1, QColor(200, 120, 80));
    p.fillRect(image.rect(), sky);
    p.end();
    drawOnto(image, *v);
    ASSERT_TRUE(image.save(QDir(folder).filePath("note-overlay.png")));
}

}  // namespace
}  // namespace nb
