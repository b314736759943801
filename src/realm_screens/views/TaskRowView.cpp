/*
 * Shows one checklist task with its tick button and a time-box area that swaps between a minutes
 * field and a running countdown. Clicks and typing go to the row's model, and render() redraws
 * every changing part from the state it publishes. A timer asks the model to refresh while a
 * countdown shows, and render() itself starts and stops that timer.
 */
#include "realm_screens/views/TaskRowView.h"

#include "realm_screens/views/QuestLedgerLook.h"
#include "ui/Binder.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QStackedWidget>

namespace nb {
namespace {

using namespace ledger;

const QColor warning = ui::rgb(1.0, 0.55, 0.45);
constexpr int buttonSide = 22;
constexpr ui::TextStyle taskText{12};
constexpr ui::TextStyle clockText{10.5, QFont::Normal, ui::Design::Monospaced};

// The minutes field: small centred digits on a rounded, gold-edged plate.
class MinutesField : public QLineEdit {
public:
    MinutesField() {
        setObjectName(QStringLiteral("minutes"));
        setPlaceholderText(QStringLiteral("25"));
        setFrame(false);
        setFont(clockText.font());
        setAlignment(Qt::AlignCenter);
        setTextMargins(4, 2, 4, 2);
        // 26 for the digits plus the text margins of 4 on either side.
        setFixedWidth(26 + 8);
        QPalette p = palette();
        // With an opaque base the line edit's own painting would cover the plate drawn beneath it.
        p.setColor(QPalette::Base, Qt::transparent);
        p.setColor(QPalette::Text, ui::white(0.8));
        p.setColor(QPalette::PlaceholderText, ui::white(0.3));
        setPalette(p);
        ui::setPlainToolTip(this, QStringLiteral("Minutes you think this will take"));
    }

protected:
    // The plate goes first, so that the text and cursor land on top. The inner scope ends its
    // painter before the base class opens another on the same widget, since Qt allows only one at
    // a time.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter p(this);
            ui::paintFrame(p, rect(), ui::Frame{ui::white(0.07), ui::withAlpha(ui::palette::gold, 0.22), 5, 1});
        }
        QLineEdit::paintEvent(event);
    }
};

// Neither widget needs a parent beforehand: the layout hands both to the box, and the stack then
// takes the box.
QWidget* pair(QWidget* first, QWidget* second) {
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(first);
    row->addWidget(second);
    return box;
}

}  // namespace

TaskRowView::TaskRowView(const QuestLedgerServices& services, QUuid noteID, const ChecklistItem& item, QWidget* parent)
    : QWidget(parent), model_(services, noteID, item) {
    setObjectName(QStringLiteral("taskRow"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->setSpacing(8);

    tick_ = ui::symbolButton(QStringLiteral("circle"), 13, ui::white(0.4), buttonSide);
    tick_->setObjectName(QStringLiteral("tick"));
    connect(tick_, &ui::Chip::clicked, this, [this] { model_.tick(); });
    text_ = new ui::TruncatingLabel({}, taskText);
    text_->setObjectName(QStringLiteral("taskText"));

    minutes_ = new MinutesField;
    ui::onUserEdit(minutes_, [this](const QString& t) { model_.setMinutesDraft(t); });
    start_ = ui::symbolButton(QStringLiteral("timer"), 12, ui::white(0.3), buttonSide);
    start_->setObjectName(QStringLiteral("startTimer"));
    ui::setPlainToolTip(start_, QStringLiteral("Start a time-box for this task"));
    connect(start_, &ui::Chip::clicked, this, [this] { model_.start(); });

    countdown_ = ui::makeLabel({}, clockText, ui::palette::gold);
    countdown_->setObjectName(QStringLiteral("countdown"));
    auto* stop = ui::symbolButton(QStringLiteral("stop.circle"), 12, ui::white(0.5), buttonSide);
    stop->setObjectName(QStringLiteral("stopTimer"));
    ui::setPlainToolTip(stop, QStringLiteral("Stop this time-box"));
    connect(stop, &ui::Chip::clicked, this, [this] { model_.stop(); });

    // The page order matters: render() picks 0 for the minutes field with the start button and 1
    // for the countdown with the stop button.
    timer_ = new QStackedWidget;
    timer_->addWidget(pair(minutes_, start_));
    timer_->addWidget(pair(countdown_, stop));
    // The stack's size hint covers its larger page, so with a fixed policy the task text does not
    // shift when the pages swap.
    timer_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    row->addWidget(tick_);
    row->addWidget(text_, 1);
    row->addWidget(timer_);

    // QTimer counts in milliseconds, so an interval of 1 second becomes 1000.
    redraw_.setInterval(int(countdownSeconds * 1000));
    connect(&redraw_, &QTimer::timeout, this, [this] { model_.refresh(); });
    model_.state().bind(this, [this](const TaskRowState& st) { render(st); });
}

// Qt sends this each time the row is shown, not just the first time, so appear() can run
// repeatedly on one model.
void TaskRowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    model_.appear();
}

void TaskRowView::render(const TaskRowState& st) {
    tick_->setSymbol(st.done ? QStringLiteral("checkmark.circle.fill") : QStringLiteral("circle"));
    const ui::ChipLook tickLook{{}, st.done ? ui::palette::gold : ui::white(0.4)};
    tick_->setLooks(tickLook, tickLook);

    text_->setText(st.text);
    QFont font = taskText.font();
    font.setStrikeOut(st.done);
    text_->setFont(font);
    ui::setTextColour(text_, ui::white(st.done ? 0.4 : 0.85));

    // Hiding the stack gives its width to the task text; the page is still chosen below, so it is
    // right when the stack returns.
    timer_->setVisible(st.showsTimer());
    timer_->setCurrentIndex(st.running ? 1 : 0);
    ui::show(minutes_, st.minutesDraft);
    // Only the colour follows minutesValid. The button stays enabled, and a click reaches the
    // model either way.
    const ui::ChipLook startLook{{}, st.minutesValid ? ui::palette::gold : ui::white(0.3)};
    start_->setLooks(startLook, startLook);
    countdown_->setText(st.countdown);
    ui::setTextColour(countdown_, st.countdownWarning ? warning : ui::palette::gold);

    // The once-a-second redraw runs only while a countdown shows.
    const bool counting = st.running && st.showsTimer();
    // Starting an active QTimer restarts its interval, so without the check frequent renders would
    // keep putting off the next refresh.
    if (counting && !redraw_.isActive()) redraw_.start();
    if (!counting) redraw_.stop();
}

}  // namespace nb
