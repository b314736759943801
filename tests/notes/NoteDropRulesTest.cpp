// The drop rules of the note edit overlay: which dropped URLs a note takes, which note a point
// lands on, and what dropping files and file lines does to the notes.
#include "notes/NoteDropRules.h"
#include "notes/NotesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nb {
namespace {

using NoteDropRules::ItemRef;

// A Desktop folder with a file, a folder, a hidden file, links to each and a dangling link, and a
// file outside it.
struct DesktopRig {
    // Declared first because the two paths below are built from it and members initialize in
    // declaration order. Its destructor deletes the folder, so each test starts with its own tree.
    QTemporaryDir root;
    QString desktop = root.filePath(QStringLiteral("Desktop"));
    QString outside = root.filePath(QStringLiteral("elsewhere.txt"));

    DesktopRig() {
        // mkpath creates Desktop and the folder inside it in one call. It has to come before the
        // touches, which cannot create a file in a missing directory.
        QDir(root.path()).mkpath(QStringLiteral("Desktop/folder"));
        touch(at("report.pdf"));
        touch(at(".hidden"));
        touch(outside);
        // The first argument is the link's target, the second the link's own path.
        QFile::link(at("report.pdf"), at("report link"));
        QFile::link(at("folder"), at("folder link"));
        // Nothing creates gone.txt, which is what leaves this link dangling.
        QFile::link(at("gone.txt"), at("dangling link"));
        QFile::link(outside, at("outside link"));
    }
    QString at(const char* name) const { return desktop + QLatin1Char('/') + QLatin1String(name); }
    // Opening for writing is enough to create an empty file. ASSERT_TRUE returns from the
    // enclosing function, so it needs a void function and could not stand in the constructor. A
    // failure ends only this call.
    static void touch(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

TEST(NoteDropRules, OnlyRegularFilesDirectlyInTheDesktopFolderAreTaken) {
    DesktopRig d;
    struct Case {
        QUrl url;
        bool taken;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(d.at("report.pdf")), true},
        {QUrl::fromLocalFile(d.at("report link")), true},   // a link to a regular file, kept as the link
        {QUrl::fromLocalFile(d.at("outside link")), true},  // the link lies in the Desktop folder
        {QUrl::fromLocalFile(d.at("folder")), false},
        {QUrl::fromLocalFile(d.at("folder link")), false},
        {QUrl::fromLocalFile(d.at("dangling link")), false},
        {QUrl::fromLocalFile(d.at("missing.txt")), false},
        {QUrl::fromLocalFile(d.at(".hidden")), false},
        {QUrl::fromLocalFile(d.outside), false},
        {QUrl::fromLocalFile(d.at("folder/../report.pdf")), true},
        {QUrl::fromLocalFile(d.at("folder/inner.txt")), false},
        {QUrl(QStringLiteral("https://example.com/report.pdf")), false},
        {QUrl(), false},
    };
    for (const Case& c : cases) {
        const std::optional<QString> path = NoteDropRules::desktopFile(c.url, d.desktop);
        EXPECT_EQ(path.has_value(), c.taken) << c.url.toString();
        // A refused URL gives an empty optional, which must not be dereferenced.
        if (path) {
            // absolutePath names the containing folder without resolving links. For "outside link"
            // it is therefore the Desktop folder, although the target lies in the root above it.
            EXPECT_EQ(QFileInfo(*path).absolutePath(), d.desktop) << *path;
        }
    }
    // With an empty Desktop path even a file that was taken above is refused.
    EXPECT_FALSE(NoteDropRules::desktopFile(QUrl::fromLocalFile(d.at("report.pdf")), QString()));
    EXPECT_EQ(NoteDropRules::desktopFile(QUrl::fromLocalFile(d.at("report link")), d.desktop), d.at("report link"));
}

TEST(NoteDropRules, SeveralUrlsGiveTheTakenOnesInOrderEachOnce) {
    DesktopRig d;
    // Duplicates are judged by path, not by the file a link leads to. "report link" and
    // "report.pdf" both stay, the folder drops out, and the second "report link" adds nothing, so
    // four URLs give two paths.
    const QList<QUrl> urls{QUrl::fromLocalFile(d.at("report link")), QUrl::fromLocalFile(d.at("folder")),
                           QUrl::fromLocalFile(d.at("report.pdf")), QUrl::fromLocalFile(d.at("report link"))};
    EXPECT_EQ(NoteDropRules::desktopFiles(urls, d.desktop),
              (std::vector<QString>{d.at("report link"), d.at("report.pdf")}));
}

TEST(NoteDropRules, TheTargetIsTheTopmostNoteHitButNeverTheLinesOwn) {
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid();
    const std::vector<QUuid> notes{a, b};
    // Frames run parallel to the notes, as x, y, width and height: a spans 0 to 100 and b 50 to
    // 150 on both axes. The point (75, 75) lies in both, (10, 10) only in a.
    const std::vector<QRectF> frames{{0, 0, 100, 100}, {50, 50, 100, 100}};
    struct Case {
        QPointF point;
        // The note a dragged line comes from, or nullopt when the drag starts from no note.
        std::optional<QUuid> source;
        std::optional<QUuid> target;
    };
    // In the third case a also lies under the point, yet the answer is no target: the topmost hit
    // settles it, and the search does not go on to the note beneath.
    const Case cases[] = {
        {{10, 10}, std::nullopt, a},
        {{75, 75}, std::nullopt, b},  // the later note lies on top
        {{75, 75}, b, std::nullopt},  // over its own note: no target
        {{10, 10}, b, a},
        {{300, 300}, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NoteDropRules::target(notes, frames, c.point, c.source), c.target)
            << c.point.x() << "," << c.point.y();
}

TEST(NoteDropRules, AnItemReferenceSurvivesItsEncodingAndGarbageIsRefused) {
    const ItemRef ref{QUuid::createUuid(), QUuid::createUuid()};
    EXPECT_EQ(NoteDropRules::decodeItem(NoteDropRules::encode(ref)), ref);
    // The samples cover empty input, two parts that are not ids, one part too few and one too
    // many.
    for (const char* bad : {"", "x y", "only-one", "a b c"}) EXPECT_FALSE(NoteDropRules::decodeItem(bad)) << bad;
}

// The id stays as WallNote sets it; the tests read it from the returned note to address that note
// in the store.
WallNote note(const QString& text, bool checklist, std::vector<ChecklistItem> items = {}) {
    WallNote n;
    n.text = text;
    n.isChecklist = checklist;
    n.items = std::move(items);
    return n;
}

TEST(NoteDropRules, DroppedFilesBecomeLinesOfAnyNoteEachPathOnce) {
    struct Case {
        const char* name;
        WallNote target;
        std::vector<QString> paths;
        QString text;                    // the note's text afterwards
        std::vector<QString> itemPaths;  // its lines' paths afterwards
    };
    // The test does not create these files, so dropFiles must work from the paths alone. Filtering
    // URLs by what is on disk belongs to desktopFiles.
    const QString pdf = QStringLiteral("/home/u/Desktop/a.pdf"), png = QStringLiteral("/home/u/Desktop/b.png");
    const Case cases[] = {
        {"checklist", note("Todo", true), {pdf}, "Todo", {pdf}},
        {"plain note becomes a checklist", note("Remember", false), {pdf}, "Remember", {pdf}},
        {"a new note loses its placeholder", note(WallNote::newNoteText, false), {pdf}, "", {pdf}},
        {"the same file twice gives one line", note("Todo", true), {pdf, pdf}, "Todo", {pdf}},
        {"a path already held is skipped", note("Todo", true, {ChecklistItem("a.pdf", true, pdf)}), {pdf, png}, "Todo",
         {pdf, png}},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case keeps one case's notes out of the next.
        test::StoreRig rig;
        NoteStore& store = rig.make().notes;
        store.setNotes({c.target});
        NoteDropRules::dropFiles(store, c.target.id, c.paths);
        const WallNote& after = store.notes().at(0);
        EXPECT_TRUE(after.isChecklist) << c.name;
        EXPECT_EQ(after.text, c.text) << c.name;
        std::vector<QString> paths;
        // A line without a path is recorded as an empty string, so it shows up as a mismatch
        // instead of vanishing from the comparison.
        for (const ChecklistItem& i : after.items) paths.push_back(i.iconPath.value_or(QString()));
        EXPECT_EQ(paths, c.itemPaths) << c.name;
        // The last line takes its text from the path's file name, so "/home/u/Desktop/a.pdf" reads
        // "a.pdf".
        EXPECT_EQ(after.items.back().text, QFileInfo(c.itemPaths.back()).fileName())
            << c.name;
    }
}

TEST(NoteDropRules, AFileLineMovesToAnotherNoteLeavesOnEmptySpaceAndStaysOnItsOwn) {
    const QString pdf = QStringLiteral("/home/u/Desktop/a.pdf");
    struct Case {
        const char* name;
        int to;  // -1: empty space; 0: its own note; 1: the other note
        bool otherHoldsPath;
        std::size_t sourceLines, targetLines;
    };
    // The source starts with two lines and the other note with one. Moving gives 1 and 2, and
    // empty space gives 1 and 1. When the target already holds the path the line still leaves its
    // source but no second one is added, again 1 and 1.
    const Case cases[] = {
        {"to another note", 1, false, 1, 2},
        {"to empty space", -1, false, 1, 1},
        {"onto its own note", 0, false, 2, 1},
        {"to a note that holds it already", 1, true, 1, 1},
    };
    for (const Case& c : cases) {
        // Done and a 25 minute timer are set so that a line merely copied across would fail the
        // checks on the arrived one.
        ChecklistItem line("a.pdf", true, pdf, 25);
        WallNote source = note("From", true, {ChecklistItem("plain", false), line});
        WallNote other = note("To", true, {ChecklistItem(c.otherHoldsPath ? "a.pdf" : "b", false,
                                                         c.otherHoldsPath ? std::optional(pdf) : std::nullopt)});
        test::StoreRig rig;
        NoteStore& store = rig.make().notes;
        // The order fixes the indexes used below: 0 is the source, 1 the other note.
        store.setNotes({source, other});
        const std::optional<QUuid> to = c.to < 0 ? std::nullopt : std::optional(c.to == 0 ? source.id : other.id);
        NoteDropRules::dropItem(store, {source.id, line.id}, to);
        EXPECT_EQ(store.notes().at(0).items.size(), c.sourceLines) << c.name;
        EXPECT_EQ(store.notes().at(1).items.size(), c.targetLines) << c.name;
        // Only here was a line appended; in the other cases back() would be the line the note
        // began with.
        if (c.to == 1 && !c.otherHoldsPath) {
            const ChecklistItem& arrived = store.notes().at(1).items.back();
            EXPECT_EQ(arrived.iconPath, pdf);
            EXPECT_EQ(arrived.text, "a.pdf");
            EXPECT_NE(arrived.id, line.id);  // a new line: not done, no timer
            EXPECT_FALSE(arrived.done);
            EXPECT_FALSE(arrived.timerMinutes);
        }
    }
}

TEST(NoteDropRules, ALineThatIsGoneOrHoldsNoFileChangesNothing) {
    WallNote source = note("From", true, {ChecklistItem("plain", false)});
    WallNote other = note("To", true);
    test::StoreRig rig;
    NoteStore& store = rig.make().notes;
    store.setNotes({source, other});
    // Cleared after setNotes, so that the count below covers the drops alone.
    rig.clearRecords();
    // Three ways to miss: a line without a file, an unknown line in a known note, and a real line
    // id under an unknown note. The last two aim at empty space, where a file line that was found
    // would be removed.
    NoteDropRules::dropItem(store, {source.id, source.items[0].id}, other.id);
    NoteDropRules::dropItem(store, {source.id, QUuid::createUuid()}, std::nullopt);
    NoteDropRules::dropItem(store, {QUuid::createUuid(), source.items[0].id}, std::nullopt);
    // A drop that changes nothing must not trigger a save either.
    EXPECT_EQ(rig.saves(), 0);
    EXPECT_EQ(store.notes().at(0).items.size(), 1u);
}

}  // namespace
}  // namespace nb
