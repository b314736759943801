// The screen-model base, tested the way screen models are: from stores, without widgets.
#include "support/Printers.h"
#include "support/ServiceRig.h"
#include "ui/ScreenModel.h"

#include <gtest/gtest.h>

namespace {

const nb::Notice<void> shelfLoudness{QStringLiteral("shelfLoudness")};

// A store as screens see one: records and a change signal.
class ShelfStore : public QObject {
    Q_OBJECT
public:
    QStringList titles;
    void add(const QString& title) {
        titles << title;
        emit changed();
    }
    void touch() { emit changed(); }  // a save that changes nothing the screen shows
signals:
    void changed();
};

struct ShelfState {
    QStringList rows;
    bool empty = true;
    QString heading;
    bool operator==(const ShelfState&) const = default;
};

class ShelfModel : public nb::ui::ScreenModel<ShelfState> {
public:
    ShelfModel(ShelfStore& store, nb::NotificationHub& hub, const bool& loud) : store_(store), loud_(loud) {
        recomputeOn(&store, &ShelfStore::changed);
        recomputeOn(hub, shelfLoudness);
    }
    int computations = 0;

protected:
    ShelfState compute() const override {
        ++const_cast<ShelfModel*>(this)->computations;
        ShelfState s;
        s.rows = store_.titles;
        s.empty = s.rows.isEmpty();
        s.heading = loud_ ? QStringLiteral("SHELF") : QStringLiteral("Shelf");
        return s;
    }

private:
    ShelfStore& store_;
    const bool& loud_;
};

}  // namespace

TEST(ScreenModel, ComputesItsStateFromTheStoresAndFollowsThem) {
    nb::test::ServiceRig rig;
    ShelfStore store;
    bool loud = false;
    ShelfModel model(store, rig.hub, loud);
    EXPECT_EQ(model.computations, 0);  // nothing computed before anyone looks

    EXPECT_TRUE(model.state().current().empty);
    QObject screen;
    int renders = 0;
    model.state().observe(&screen, [&](const ShelfState&) { ++renders; });

    store.add(QStringLiteral("Walk the mill road"));
    EXPECT_EQ(model.state().current().rows, QStringList{QStringLiteral("Walk the mill road")});
    EXPECT_FALSE(model.state().current().empty);
    EXPECT_EQ(renders, 1);

    store.touch();  // recomputed, but the same state: the screen is not told
    EXPECT_EQ(renders, 1);

    loud = true;
    rig.hub.post(shelfLoudness);
    EXPECT_EQ(model.state().current().heading, QStringLiteral("SHELF"));
    EXPECT_EQ(renders, 2);
}

#include "ScreenModelTests.moc"
