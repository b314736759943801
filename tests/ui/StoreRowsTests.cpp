// Keyed rows fed from a store's row announcements alone: a structural change applies the list,
// a changed note refreshes only its own row, so typing into one note never touches the others.
#include "notes/CustomizationWriter.h"
#include "notes/NoteStore.h"
#include "support/Printers.h"
#include "support/ScreenRig.h"
#include "support/ServiceRig.h"
#include "ui/Binder.h"
#include "ui/KeyedRows.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <map>

namespace nb {
namespace {

class NotesColumn : public QWidget {
public:
    std::map<QUuid, int> refreshes;  // row updates per note

    explicit NotesColumn(NoteStore& store)
        : store_(store),
          rows_(new QVBoxLayout(this), {[](const WallNote& n) { return n.id; },
                                        [this](const WallNote& n) { return makeRow(n.id); },
                                        [this](QLineEdit& row, const WallNote& n) { refresh(row, n); }}) {
        rows_.apply(store.notes());
        connect(&store, &NoteStore::noteRowsChanged, this, [this](const RowChanges<QUuid>& changes) {
            if (!changes.added.empty() || !changes.removed.empty() || changes.reordered) {
                rows_.apply(store_.notes());
                return;
            }
            for (const QUuid& id : changes.changed)
                for (const WallNote& n : store_.notes())
                    if (n.id == id) refresh(*rows_.row(id), n);
        });
    }
    QLineEdit* row(QUuid id) const { return rows_.row(id); }
    const std::vector<QUuid>& ids() const { return rows_.ids(); }

private:
    QLineEdit* makeRow(QUuid id) {
        auto* edit = new QLineEdit;
        ui::onUserEdit(edit, [this, id](const QString& text) { store_.setNoteText(id, text); });
        return edit;
    }
    void refresh(QLineEdit& row, const WallNote& n) {
        ++refreshes[n.id];
        ui::show(&row, n.text);
    }

    NoteStore& store_;
    ui::KeyedRows<WallNote, QLineEdit, QUuid> rows_;
};

TEST(StoreRowsTest, TypingInOneNoteRefreshesOnlyItsRowAndKeepsTheField) {
    test::ServiceRig services;
    CustomizationWriter storeWriter(*services.defaults, services.hub);
    NoteStore store(storeWriter, services.clock);
    store.addNote();
    store.addNote();
    const QUuid a = store.notes()[0].id, b = store.notes()[1].id;
    NotesColumn column(store);
    test::showAt(column);
    column.activateWindow();

    QLineEdit* field = column.row(a);
    field->setFocus();
    field->setCursorPosition(3);  // "New| note"
    test::typeText(field, QStringLiteral("er"));
    test::settle();
    EXPECT_EQ(store.notes()[0].text, QStringLiteral("Newer note"));
    EXPECT_EQ(column.row(a), field);
    EXPECT_EQ(field->cursorPosition(), 5);
    EXPECT_TRUE(field->hasFocus());
    EXPECT_EQ(column.refreshes[a], 3);  // made, then once per keystroke
    EXPECT_EQ(column.refreshes[b], 1);  // made, never again

    // A new note gets a row; a deleted one loses it; the typed row stays the same widget.
    store.addNote();
    QPointer<QLineEdit> gone = column.row(b);
    store.deleteNote(b);
    test::settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(column.ids(), (std::vector<QUuid>{a, store.notes()[1].id}));
    EXPECT_EQ(column.row(a), field);
}

}  // namespace
}  // namespace nb
