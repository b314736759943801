// Keyed rows over a store that saves every keystroke, as the planner's lines and the notes sheet use them.
#include "support/Printers.h"
#include "support/ScreenRig.h"
#include "ui/Binder.h"
#include "ui/Controls.h"
#include "ui/FlowLayout.h"
#include "ui/KeyedRows.h"
#include "ui/Surfaces.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

struct Line {
    QString id;
    QString text;
    bool done = false;
};

// A store that saves each edit at once and says so.
class LineStore : public QObject {
    Q_OBJECT
public:
    // Public, so a test can fill it before a screen exists without sending changed().
    std::vector<Line> lines;
    int saves = 0;

    // Counts a save and announces it even when the text is the same or no line has the id. The
    // signal is delivered directly, so the screen reapplies its rows before this call returns,
    // still inside the keystroke that caused it.
    void setText(const QString& id, const QString& text) {
        for (Line& l : lines)
            if (l.id == id) l.text = text;
        ++saves;
        emit changed();
    }
    void remove(const QString& id) {
        // Erased before the signal, so that listeners reading lines already see the shorter list.
        std::erase_if(lines, [&](const Line& l) { return l.id == id; });
        emit changed();
    }
    void replace(std::vector<Line> all) {
        lines = std::move(all);
        emit changed();
    }
signals:
    void changed();
};

class LineRow : public QWidget {
public:
    QLineEdit* edit = new QLineEdit(this);
    nb::ui::GoldCheck* check = new nb::ui::GoldCheck({}, this);
    nb::ui::Chip* remove = new nb::ui::Chip(QStringLiteral("Delete"), QStringLiteral("trash"), nb::ui::text::caption, this);
    LineRow() {
        auto* layout = new QHBoxLayout(this);
        layout->addWidget(check);
        layout->addWidget(edit, 1);
        layout->addWidget(remove);
    }
};

// The screen: one row per line, kept by id, every keystroke written to the store.
class LinesScreen : public QWidget {
public:
    // KeyedRows is given three functions: one reads an item's key, one makes a row for a new key,
    // and one brings a row up to date with its item. The last argument, 1, is the layout index
    // where the rows begin, after the header.
    explicit LinesScreen(LineStore& store)
        : store_(store), column_(new QVBoxLayout(this)),
          rows_(column_, {[](const Line& l) { return l.id; },
                          [this](const Line& l) { return makeRow(l.id); },
                          [](LineRow& row, const Line& l) {
                              // show() must not count as a user edit. If it did, each update would
                              // save again, which would send changed() and update the rows once
                              // more.
                              nb::ui::show(row.edit, l.text);
                              nb::ui::show(row.check, l.done);
                          }},
                1) {
        // Added before the first apply(), so the header holds index 0 when the rows are placed
        // from index 1.
        column_->addWidget(new QLabel(QStringLiteral("Lines"), this));  // a header the rows stay below
        connect(&store, &LineStore::changed, this, [this] { rows_.apply(store_.lines); });
        // Lines already in the store were never announced to this screen, so they are applied once
        // by hand.
        rows_.apply(store_.lines);
    }
    nb::ui::KeyedRows<Line, LineRow, QString>& rows() { return rows_; }
    QVBoxLayout* column() { return column_; }

private:
    // Makes an empty row; the update function fills in its text and check mark. The handlers copy
    // the id, because the item it came from can be replaced in the store while the row lives on.
    LineRow* makeRow(const QString& id) {
        auto* row = new LineRow;
        nb::ui::onUserEdit(row->edit, [this, id](const QString& text) { store_.setText(id, text); });
        // The store's signal makes KeyedRows drop this very row while its button is still emitting
        // clicked, so the row has to outlive the handler.
        connect(row->remove, &QAbstractButton::clicked, this, [this, id] { store_.remove(id); });
        return row;
    }

    LineStore& store_;
    // Must stay declared above rows_: members are built in this order, and rows_ takes the layout
    // in its constructor.
    QVBoxLayout* column_;
    nb::ui::KeyedRows<Line, LineRow, QString> rows_;
};

// Builds a line from each id: "a" becomes id "a" with text "line a", not done.
std::vector<Line> lines(std::initializer_list<const char*> ids) {
    std::vector<Line> out;
    for (const char* id : ids) out.push_back({QString::fromLatin1(id), QStringLiteral("line ") + QLatin1String(id)});
    return out;
}

// Reads the order from the layout itself, to be compared with what ids() reports. It starts at 1
// to pass the header; the cast holds because everything after it is a LineRow.
QStringList layoutOrder(LinesScreen& screen) {
    QStringList order;
    for (int i = 1; i < screen.column()->count(); ++i) {
        auto* row = static_cast<LineRow*>(screen.column()->itemAt(i)->widget());
        order << row->edit->text();
    }
    return order;
}

}  // namespace

TEST(KeyedRows, AFocusedFieldKeepsTextCursorAndFocusWhileItsStoreSavesEachKeystroke) {
    LineStore store;
    store.lines = {{QStringLiteral("a"), QStringLiteral("Buy bread")}, {QStringLiteral("b"), QStringLiteral("Call")}};
    LinesScreen screen(store);
    nb::test::showAt(screen);
    // A field reports hasFocus() only while its window is the active one.
    screen.activateWindow();

    LineRow* row = screen.rows().row(QStringLiteral("b"));
    ASSERT_NE(row, nullptr);
    row->edit->setFocus();
    row->edit->setCursorPosition(2);  // "Ca|ll"
    nb::test::typeText(row->edit, QStringLiteral("xy"));
    // Another row changes in the store meanwhile.
    store.setText(QStringLiteral("a"), QStringLiteral("Buy bread and milk"));
    nb::test::settle();

    // Two keystrokes and the direct setText() on "a" make three. An update that wrote back would
    // raise the count.
    EXPECT_EQ(store.saves, 3);
    EXPECT_EQ(store.lines[1].text, QStringLiteral("Caxyll"));
    EXPECT_EQ(screen.rows().row(QStringLiteral("b")), row);  // the same widget, updated in place
    EXPECT_EQ(row->edit->text(), QStringLiteral("Caxyll"));
    // Two characters typed at position 2 leave the cursor at 4. A plain QLineEdit::setText() with
    // the echoed text would move it to the end, 6, and clear the undo history checked below.
    EXPECT_EQ(row->edit->cursorPosition(), 4);
    EXPECT_TRUE(row->edit->hasFocus());
    EXPECT_TRUE(row->edit->isUndoAvailable()) << "the echo of the store reset the field's undo history";
    EXPECT_EQ(screen.rows().row(QStringLiteral("a"))->edit->text(), QStringLiteral("Buy bread and milk"));
}

TEST(KeyedRows, RowsAreAddedRemovedAndReorderedById) {
    LineStore store;
    store.lines = lines({"a", "b", "c"});
    LinesScreen screen(store);
    nb::test::showAt(screen);
    LineRow* a = screen.rows().row(QStringLiteral("a"));
    // A QPointer turns null when its widget is deleted, which is how the removal is seen. The rows
    // a and c are expected to survive, so plain pointers do for them.
    QPointer<LineRow> b = screen.rows().row(QStringLiteral("b"));
    LineRow* c = screen.rows().row(QStringLiteral("c"));
    c->edit->setFocus();

    // One call covers every kind of change: b goes, d arrives, and c moves ahead of a.
    store.replace(lines({"c", "a", "d"}));
    // Lets the deletion of b's row run, in case it was put off to the event loop.
    nb::test::settle();

    EXPECT_EQ(screen.rows().row(QStringLiteral("a")), a);
    EXPECT_EQ(screen.rows().row(QStringLiteral("c")), c);
    EXPECT_TRUE(b.isNull()) << "the row of a removed id is deleted";
    EXPECT_NE(screen.rows().row(QStringLiteral("d")), nullptr);
    EXPECT_EQ(screen.rows().ids(), (std::vector<QString>{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("d")}));
    EXPECT_EQ(layoutOrder(screen),
              (QStringList{QStringLiteral("line c"), QStringLiteral("line a"), QStringLiteral("line d")}));
    EXPECT_TRUE(c->edit->hasFocus()) << "moving a row keeps its focus";
    EXPECT_TRUE(c->isVisible());
}

TEST(KeyedRows, ARowMayRemoveItselfFromItsOwnButton) {
    LineStore store;
    store.lines = lines({"a", "b"});
    LinesScreen screen(store);
    nb::test::showAt(screen);
    QPointer<LineRow> a = screen.rows().row(QStringLiteral("a"));

    nb::test::click(a->remove);  // the store removes the line while the button's handler runs
    // The id is gone as soon as the click returns. The widget is checked only after settle(),
    // since its deletion may wait for the button's handler to finish.
    EXPECT_EQ(screen.rows().ids(), std::vector<QString>{QStringLiteral("b")});
    nb::test::settle();
    EXPECT_TRUE(a.isNull());
    EXPECT_EQ(layoutOrder(screen), QStringList{QStringLiteral("line b")});
}

TEST(KeyedRows, ARepeatedIdKeepsItsFirstItemAndAnEmptyListClearsTheRows) {
    LineStore store;
    LinesScreen screen(store);
    // The second "a" is dropped altogether: it neither makes a row nor overwrites the text of the
    // first.
    store.replace({{QStringLiteral("a"), QStringLiteral("first")}, {QStringLiteral("a"), QStringLiteral("second")}});
    EXPECT_EQ(screen.rows().ids(), std::vector<QString>{QStringLiteral("a")});
    EXPECT_EQ(screen.rows().row(QStringLiteral("a"))->edit->text(), QStringLiteral("first"));

    store.replace({});
    nb::test::settle();
    EXPECT_TRUE(screen.rows().empty());
    EXPECT_EQ(screen.column()->count(), 1);  // only the header
}

TEST(KeyedRows, ChipsKeyedByIdInAFlowLayoutFollowTheirItemsOrder) {
    QWidget box;
    auto* flow = new nb::ui::FlowLayout(&box);
    // The layout type is the fourth template argument. No start index is passed, as this layout
    // has no header and the chips begin at 0.
    nb::ui::KeyedRows<Line, nb::ui::Chip, QString, nb::ui::FlowLayout> chips(
        flow, {[](const Line& l) { return l.id; }, [](const Line&) { return new nb::ui::Chip({}); },
               [](nb::ui::Chip& chip, const Line& l) { chip.setTitle(l.text); }});
    chips.apply(lines({"mon", "tue", "wed"}));
    nb::ui::Chip* wed = chips.row(QStringLiteral("wed"));
    // "tue" goes and "wed" moves from last to first. Its chip must be the same widget as before,
    // not a new one with the same title.
    chips.apply(lines({"wed", "mon"}));
    nb::test::settle();
    ASSERT_EQ(flow->count(), 2);
    EXPECT_EQ(flow->itemAt(0)->widget(), wed);
    EXPECT_EQ(static_cast<nb::ui::Chip*>(flow->itemAt(1)->widget())->title(), QStringLiteral("line mon"));
}

#include "KeyedRowsTests.moc"
