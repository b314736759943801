// The program's wheel and focus rules as a user meets them: a wheel over a field scrolls the page
// unless the field has the keyboard, and a field hidden under the keyboard leaves it on its row.
#include "support/ScreenRig.h"
#include "support/ServiceRig.h"
#include "ui/DatePickers.h"
#include "ui/InputRules.h"
#include "ui/Surfaces.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

#include <gtest/gtest.h>

using namespace nb;

namespace {

// A tall page in a scroll area, scrolled part way down, with one field of each kind on it.
struct WheelPage {
    test::ServiceRig rig;
    QWidget window;
    QScrollArea* scroll = nullptr;
    QComboBox* combo = new QComboBox;
    QSpinBox* spin = new QSpinBox;
    ui::CompactDatePicker* date = new ui::CompactDatePicker(rig.dates);
    ui::GraphicalDatePicker* calendar = new ui::GraphicalDatePicker(rig.dates);

    WheelPage() {
        ui::installInputRules();
        combo->addItems({QStringLiteral("System"), QStringLiteral("Georgia"), QStringLiteral("Futura")});
        combo->setCurrentIndex(1);
        spin->setRange(0, 100);
        spin->setValue(50);
        date->setValue(rig.at(2027, 6, 3, 12, 0));  // mid-year: a notch down steps the month either way
        calendar->setValue(rig.at(2027, 1, 13, 12, 0));
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->addSpacing(600);
        for (QWidget* field : std::initializer_list<QWidget*>{combo, spin, date, calendar}) column->addWidget(field);
        column->addSpacing(600);
        scroll = ui::verticalScroll(content);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(scroll);
        test::showAt(window, {400, 500});
        window.activateWindow();  // so that a field given the keyboard would hold it
        scroll->verticalScrollBar()->setValue(400);
        test::settle();
    }
    int scrolled() const { return scroll->verticalScrollBar()->value(); }
};

struct FieldCase {
    const char* name;
    std::function<QWidget*(WheelPage&)> under;       // the widget the pointer rests on
    std::function<QWidget*(WheelPage&)> focusTarget;  // the widget given the keyboard
    std::function<QString(WheelPage&)> value;
};

const FieldCase fieldCases[] = {
    {"drop-down", [](WheelPage& p) -> QWidget* { return p.combo; }, [](WheelPage& p) -> QWidget* { return p.combo; },
     [](WheelPage& p) { return p.combo->currentText(); }},
    {"spin box", [](WheelPage& p) -> QWidget* { return p.spin; }, [](WheelPage& p) -> QWidget* { return p.spin; },
     [](WheelPage& p) { return QString::number(p.spin->value()); }},
    {"date field", [](WheelPage& p) -> QWidget* { return p.date; },
     [](WheelPage& p) -> QWidget* { return p.date->findChild<QDateTimeEdit*>(); },
     [](WheelPage& p) { return QString::number(p.date->value().sinceReference); }},
    {"month calendar",
     [](WheelPage& p) -> QWidget* { return p.calendar->findChild<QTableView*>()->viewport(); },
     [](WheelPage& p) -> QWidget* { return p.calendar->findChild<QTableView*>(); },
     [](WheelPage& p) {  // its wheel turns the page of months
         const auto* c = p.calendar->findChild<QCalendarWidget*>();
         return QStringLiteral("%1-%2").arg(c->yearShown()).arg(c->monthShown());
     }},
};

}  // namespace

TEST(InputRules, AWheelOverAFieldWithoutTheKeyboardScrollsThePageAndChangesNothing) {
    for (const FieldCase& c : fieldCases) {
        WheelPage page;
        QWidget* under = c.under(page);
        ASSERT_TRUE(under->isVisible()) << c.name;
        const QString before = c.value(page);
        const int top = page.scrolled();

        test::wheel(under, -1);
        EXPECT_EQ(c.value(page), before) << c.name;
        EXPECT_GT(page.scrolled(), top) << c.name;
        EXPECT_FALSE(c.focusTarget(page)->hasFocus()) << c.name << " took the keyboard from the wheel";
    }
}

TEST(InputRules, AWheelOverTheFieldWithTheKeyboardStillChangesIt) {
    for (const FieldCase& c : fieldCases) {
        WheelPage page;
        c.focusTarget(page)->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.focusTarget(page)->hasFocus()) << c.name;
        const QString before = c.value(page);
        const int top = page.scrolled();

        test::wheel(c.under(page), -1);
        EXPECT_NE(c.value(page), before) << c.name;
        EXPECT_EQ(page.scrolled(), top) << c.name;
    }
}

TEST(InputRules, AFieldHiddenUnderTheKeyboardLeavesItOnItsRowWithNoTextSelected) {
    ui::installInputRules();
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* row = new QWidget;
    auto* rowLine = new QVBoxLayout(row);
    auto* title = new QLineEdit(QStringLiteral("Pay rent"));
    auto* time = new QLineEdit(QStringLiteral("9:00"));
    rowLine->addWidget(title);
    rowLine->addWidget(time);
    auto* next = new QLineEdit(QStringLiteral("Run a half marathon"));
    column->addWidget(row);
    column->addWidget(next);
    test::showAt(window, {300, 200});
    window.activateWindow();
    time->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(time->hasFocus());

    time->hide();  // the row changes under the keyboard
    QWidget* focus = QApplication::focusWidget();
    EXPECT_TRUE(focus == row || row->isAncestorOf(focus));
    EXPECT_FALSE(next->hasFocus());
    EXPECT_FALSE(next->hasSelectedText());
    EXPECT_FALSE(title->hasSelectedText());
}
