// The binder: a widget set from a value never writes back; the user's edits do, once each.
#include "support/Printers.h"
#include "support/ScreenRig.h"
#include "support/ServiceRig.h"
#include "ui/Binder.h"
#include "ui/Controls.h"
#include "ui/DatePickers.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

using nb::ui::Value;

namespace {

// One record with fields of three types, so a single Value can drive a line edit, two toggles and
// a picker, each binding reading its own field through a getter.
struct Draft {
    QString title;
    bool pinned = false;
    int tab = 0;
    bool operator==(const Draft&) const = default;
};

}  // namespace

TEST(Binder, ALineEditShowsItsValueAndWritesOnlyTheUsersKeystrokes) {
    Value<Draft> draft{Draft{QStringLiteral("Plan")}};
    QLineEdit edit;
    std::vector<QString> writes;
    // The write goes round through the store and comes back as the value, as a real store does.
    nb::ui::bind(&edit, draft, [](const Draft& d) { return d.title; }, [&](const QString& text) {
        // Logged before the store is touched, because draft.set() below runs the binding again
        // while the keystroke is still being handled. If that return trip counted as an edit, it
        // would add entries of its own.
        writes.push_back(text);
        Draft d = draft.current();
        d.title = text;
        draft.set(d);
    });
    // Nothing has been set since bind(), so binding alone must already have shown the current
    // value.
    EXPECT_EQ(edit.text(), QStringLiteral("Plan"));

    draft.set(Draft{QStringLiteral("Plan the week")});
    EXPECT_EQ(edit.text(), QStringLiteral("Plan the week"));
    EXPECT_TRUE(writes.empty()) << "setting from the value echoed back";

    nb::test::showAt(edit);
    edit.setFocus();
    nb::test::typeText(&edit, QStringLiteral("!?"));
    // Each key gives one write holding the whole text, so two keys make exactly two entries. The
    // keys are appended, which relies on the cursor standing at the end after the last set.
    EXPECT_EQ(writes, (std::vector<QString>{QStringLiteral("Plan the week!"), QStringLiteral("Plan the week!?")}));
    EXPECT_EQ(draft.current().title, QStringLiteral("Plan the week!?"));
}

TEST(Binder, APlainTextEditorWritesUserTextButNotTheValuesOwn) {
    Value<QString> note{QStringLiteral("first")};
    QPlainTextEdit edit;
    std::vector<QString> writes;
    // The value is the text itself here, so no getter is passed. The callback only records and
    // leaves note at "second" while the editor moves on.
    nb::ui::bind(&edit, note, [&](const QString& text) { writes.push_back(text); });
    note.set(QStringLiteral("second"));
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("second"));
    EXPECT_TRUE(writes.empty());

    nb::test::showAt(edit);
    edit.setFocus();
    // Placed explicitly, so that the key gives "second!" wherever the update left the cursor.
    edit.moveCursor(QTextCursor::End);
    nb::test::typeText(&edit, QStringLiteral("!"));
    EXPECT_EQ(writes, std::vector<QString>{QStringLiteral("second!")});
}

TEST(Binder, ToggleAndPickerControlsWriteOnlyUserInput) {
    Value<Draft> draft;
    nb::ui::GoldCheck check(QStringLiteral("Pinned"));
    nb::ui::Switch toggle(QStringLiteral("Pinned"));
    nb::ui::SegmentedPicker picker({{QStringLiteral("One"), {}}, {QStringLiteral("Two"), {}}, {QStringLiteral("Three"), {}}});
    QStringList writes;
    nb::ui::bind(&check, draft, [](const Draft& d) { return d.pinned; },
                 [&](bool on) { writes << QStringLiteral("check %1").arg(on); });
    nb::ui::bind(&toggle, draft, [](const Draft& d) { return d.pinned; },
                 [&](bool on) { writes << QStringLiteral("switch %1").arg(on); });
    nb::ui::bind(&picker, draft, [](const Draft& d) { return d.tab; },
                 [&](int tab) { writes << QStringLiteral("tab %1").arg(tab); });

    // Every bound field moves away from its default (false to true, 0 to 2), so a control that
    // echoed its update would leave an entry in writes.
    draft.set(Draft{{}, true, 2});
    EXPECT_TRUE(check.isChecked());
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(picker.value(), 2);
    EXPECT_EQ(check.property("symbol").toString(), QStringLiteral("checkmark.square.fill"));
    EXPECT_TRUE(writes.empty());

    picker.resize(300, 24);
    nb::test::click(&check);
    nb::test::click(&toggle);
    // x = 20 of 300 is close to the left edge, inside the first of three segments, so the choice
    // goes from 2 to 0.
    nb::test::click(&picker, QPoint(20, 12));
    // arg() prints a bool as 0 or 1. Both toggles were on, so a click on each reports 0.
    EXPECT_EQ(writes, (QStringList{QStringLiteral("check 0"), QStringLiteral("switch 0"), QStringLiteral("tab 0")}));
}

TEST(Binder, ASliderAndADatePickerWriteOnlyUserInput) {
    nb::test::ServiceRig rig;
    Value<double> volume{4};
    Value<nb::Date> when{rig.clock.now()};
    nb::ui::Slider slider(0, 20, 1);
    nb::ui::CompactDatePicker picker(rig.dates);
    std::vector<double> volumes;
    std::vector<nb::Date> dates;
    nb::ui::bind(&slider, volume, [&](double v) { volumes.push_back(v); });
    nb::ui::bind(&picker, when, [&](nb::Date d) { dates.push_back(d); });

    volume.set(7.4);
    when.set(rig.at(2026, 4, 1, 18, 45));
    // With steps of 1 from 0, 7.4 is shown as 7. That rounding is not reported as an edit, as the
    // empty volumes list below confirms.
    EXPECT_EQ(slider.value(), 7);  // on the step
    EXPECT_EQ(picker.value(), rig.at(2026, 4, 1, 18, 45));
    EXPECT_TRUE(volumes.empty());
    EXPECT_TRUE(dates.empty());

    nb::test::pressKey(&slider, Qt::Key_Right);
    // The key steps from the shown 7 to 8, not from the stored 7.4 to 8.4.
    EXPECT_EQ(volumes, std::vector<double>{8});
}
