/*
 * Draws the quick-keys screen from a model's state and reports clicks and key presses back to that
 * model. A click on a row, its buttons or the Edit button calls the model, and so does each press
 * the capture field takes. The model's state returns through render, which refreshes the header
 * and rows and makes or drops the capture field, so no widget decides by itself whether a capture
 * runs. The header and the row list must be built before the state is bound, since render uses
 * them without a null check.
 */
#include "studio/views/QuickKeysView.h"

#include "platform/MainQueue.h"
#include "ui/Buttons.h"
#include "ui/Metrics.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QHideEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace nb {
namespace {

// The orange message line: as tall as the longest message needs at its width, shown or empty, so
// that a message coming or going moves no row under the pointer. A twin that is never shown holds
// the longest message and measures it as the line itself would wrap it.
class MessageLine : public QLabel {
public:
    // The line and its twin get the same format, font and wrapping, or the twin's measured height
    // would not fit the line. Plain text keeps characters such as "<" in a message from being read
    // as markup.
    explicit MessageLine(const QString& longest) {
        for (QLabel* label : {static_cast<QLabel*>(this), &longest_}) {
            label->setTextFormat(Qt::PlainText);
            label->setFont(ui::text::caption.font());
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        ui::setTextColour(this, ui::palette::notice);
        longest_.setText(longest);
    }

protected:
    // The twin is asked for its height at the new width, and that height becomes the line's
    // minimum. The change can cause one more resize, but only in height: the width gives the same
    // answer again, so it settles there. A message longer than the twin's text could still make
    // the line grow.
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        setMinimumHeight(longest_.heightForWidth(event->size().width()));
    }

private:
    QLabel longest_;
};

using ui::palette::primary;
using ui::palette::secondary;

const QColor red = ui::rgb(1.0, 0.3, 0.27);
// Shared by the capture chip and the saved-key chip, so a combination looks the same size before
// and after it is saved.
const ui::TextStyle chipText{ui::text::callout.points, QFont::Bold, ui::Design::Monospaced};
// Also used as the margins of the "not set" label, which has no capsule around it but is inset
// like the text of a chip.
const QMargins chipPadding(12, 5, 12, 5);

// Keys that only modify another: on their own they are no press to capture.
bool modifierOnly(int key) {
    // Qt sends a key press for the modifier before the key it modifies. Without this list, holding
    // Ctrl on the way to Ctrl+K would already be handed over as a press of its own.
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Mode_switch: return true;
    default: return false;
    }
}

// A borderless button that is only its symbol, named and helped by its action.
ui::Chip* symbolButton(const QString& symbol, const QColor& colour, const QString& help) {
    ui::Chip* button = ui::plainButton({}, symbol, ui::TextStyle{15}, colour);
    ui::setPlainToolTip(button, help);
    // The button has no title, so a screen reader would have nothing to read without this name.
    button->setAccessibleName(help);
    return button;
}

}  // namespace

// --- The capture field ---

KeyCaptureField::KeyCaptureField(MainQueue& queue, std::function<void(const KeyPress&)> onEvent, QWidget* parent)
    : QWidget(parent), queue_(queue), onEvent_(std::move(onEvent)) {
    setObjectName(QStringLiteral("keyCapture"));
    setFocusPolicy(Qt::StrongFocus);
    // The field sits in no layout and covers nothing, so it takes no click from the rows. A widget
    // of zero size still counts as visible in Qt once shown, which takeFocusSoon relies on.
    setGeometry(0, 0, 0, 0);
}

void KeyCaptureField::takeFocusSoon() {
    queue_.post(this, [this] {
        // Both checks run when the posted task does, not when it was posted: render may have
        // hidden the field in between. The window's focusWidget() names its focus child even while
        // another window is active, so a field that already holds that place is not focused again.
        if (isVisible() && window()->focusWidget() != this) setFocus(Qt::OtherFocusReason);
    });
}

bool KeyCaptureField::event(QEvent* event) {
    // A combination that is some window's shortcut still reaches the field.
    if (event->type() == QEvent::ShortcutOverride) {
        // Accepting this event makes Qt deliver the combination as an ordinary key press instead
        // of firing the shortcut. The press then arrives in keyPressEvent like any other.
        event->accept();
        return true;
    }
    return QWidget::event(event);
}

void KeyCaptureField::keyPressEvent(QKeyEvent* event) {
    // Accepted before the modifier check, so that even a lone Shift does not travel on to the
    // parent widgets. Tab comes here too, because focusNextPrevChild refuses to move the focus.
    event->accept();
    if (modifierOnly(event->key())) return;
    onEvent_(KeyPress{event->key(), event->modifiers(), event->nativeScanCode(), event->text()});
}

void KeyCaptureField::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The request has to wait for the show: the posted task gives up when the field is not
    // visible.
    takeFocusSoon();
}

// --- One action's row ---

class QuickKeyRow : public QWidget {
public:
    // Builds the parts for every look of the row once: the capture chip with its hint and Cancel,
    // the saved key, Remove, and "not set". Texts that depend on the state start empty; present
    // fills them and decides which parts are visible.
    QuickKeyRow(QuickKeysModel& model, QuickAction action) : model_(model), action_(action) {
        setObjectName(quickAction::rawValue(action));
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 9, 12, 9);
        row->setSpacing(12);

        auto* text = new QVBoxLayout;
        text->setSpacing(2);
        title_ = ui::makeLabel({}, ui::text::callout.weighted(QFont::Bold));
        subtitle_ = ui::makeLabel({}, ui::text::caption, secondary);
        text->addWidget(title_);
        text->addWidget(subtitle_);
        row->addLayout(text);
        row->addStretch(1);

        const QColor accent = QuickKeysView::accent();
        auto* trailing = new QHBoxLayout;
        trailing->setSpacing(8);
        captureChip_ = new ui::Capsule({}, chipText, secondary,
                                       ui::Frame{ui::withAlpha(accent, 0.18), accent, 7, 1.5}, chipPadding);
        captureChip_->setObjectName(QStringLiteral("captureChip"));
        saveHint_ = ui::makeLabel(QStringLiteral("↩ to save"), ui::text::caption2, accent);
        cancel_ = symbolButton(QStringLiteral("xmark.circle.fill"), secondary, QStringLiteral("Cancel"));
        keyChip_ = new ui::Capsule({}, chipText, primary, ui::Frame{ui::withAlpha(primary, 0.08), {}, 7}, chipPadding);
        keyChip_->setObjectName(QStringLiteral("keyChip"));
        remove_ = symbolButton(QStringLiteral("minus.circle"), red, QStringLiteral("Remove this quick key"));
        // The label is fainter than the secondary colour by a factor, not by a fixed alpha: a
        // secondary alpha of 0.5 would become 0.35 here.
        notSet_ = ui::makeLabel(QStringLiteral("not set"), ui::text::caption,
                                ui::withAlpha(secondary, 0.7 * secondary.alphaF()));
        notSet_->setContentsMargins(chipPadding);
        for (QWidget* w : std::initializer_list<QWidget*>{captureChip_, saveHint_, cancel_, keyChip_, remove_, notSet_})
            trailing->addWidget(w, 0, Qt::AlignVCenter);
        row->addLayout(trailing);

        // Cancel passes no action because the model knows which capture runs, while Remove has to
        // name its own.
        QObject::connect(cancel_, &QAbstractButton::clicked, this, [this] { model_.cancelCapture(); });
        QObject::connect(remove_, &QAbstractButton::clicked, this, [this] { model_.remove(action_); });
        setCursor(Qt::PointingHandCursor);
    }

    // Brings the row in line with one state. While capturing, the chip shows the pending
    // combination, or "type combo…" until there is one, and the saved key is hidden even if the
    // action has one. Otherwise exactly one of the key chip and "not set" shows. The save hint
    // depends on the pending value alone, so a pending value should come only with a row that is
    // capturing.
    void present(const QuickKeysState::Row& row) {
        title_->setText(row.title);
        subtitle_->setText(row.subtitle);
        const bool pending = row.pending.has_value();
        captureChip_->setText(row.pending.value_or(QStringLiteral("type combo…")));
        captureChip_->setTextColour(pending ? primary : secondary);
        captureChip_->setVisible(row.capturing);
        saveHint_->setVisible(pending);
        cancel_->setVisible(row.capturing);
        keyChip_->setText(row.bound.value_or(QString()));
        keyChip_->setVisible(!row.capturing && row.bound);
        remove_->setVisible(row.removable);
        notSet_->setVisible(!row.capturing && !row.bound);
        ui::setPlainToolTip(this, row.help);
        // Only the row's own background depends on this flag, so a repaint is requested just when
        // it flips; the labels repaint themselves when their text changes.
        if (capturing_ != row.capturing) {
            capturing_ = row.capturing;
            update();
        }
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const QColor accent = QuickKeysView::accent();
        QPainter p(this);
        // Both frames share the same last two numbers, so starting a capture changes the row's
        // colours but not its outline.
        ui::paintFrame(p, rect(),
                       capturing_ ? ui::Frame{ui::withAlpha(accent, 0.1), accent, 9, 1.5}
                                  : ui::Frame{ui::white(0.045), {}, 9, 1.5});
    }
    void mousePressEvent(QMouseEvent* event) override {
        // Every left press is reported, whether or not the screen is in edit mode; what it means
        // is left to the model.
        if (event->button() == Qt::LeftButton) model_.clickRow(action_);
    }

private:
    QuickKeysModel& model_;
    QuickAction action_;
    // The value last presented, kept because paintEvent runs with no state at hand.
    bool capturing_ = false;
    QLabel* title_;
    QLabel* subtitle_;
    ui::Capsule* captureChip_;
    QLabel* saveHint_;
    ui::Chip* cancel_;
    ui::Capsule* keyChip_;
    ui::Chip* remove_;
    QLabel* notSet_;
};

// --- The screen ---

QColor QuickKeysView::accent() { return ui::palette::accent; }

QuickKeysView::QuickKeysView(HotKeyManager& hotkeys, MainQueue& queue, QWidget* parent)
    : QWidget(parent), queue_(queue), model_(std::make_unique<QuickKeysModel>(hotkeys)) {
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(new ui::Divider);

    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // A bar that is always there keeps the width left for the rows the same whether or not they
    // overflow the view.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    rowsLayout_ = new QVBoxLayout(content);
    rowsLayout_->setContentsMargins(ui::metric::pagePadding);
    rowsLayout_->setSpacing(8);
    // Takes the spare height, so that a few rows are not spread over a tall window.
    rowsLayout_->addStretch(1);
    scroll->setWidget(content);
    // Neither the viewport nor the content fills its background, which lets the screen's own dark
    // one show through.
    scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(scroll, 1);

    // The hooks give a row's key, make its widget and present a state in it. The key is the
    // action's raw value, which stays the same while the combination, the capture and the help
    // text change.
    rows_ = std::make_unique<ui::KeyedRows<QuickKeysState::Row, QuickKeyRow, QString>>(
        rowsLayout_, ui::KeyedRows<QuickKeysState::Row, QuickKeyRow, QString>::Hooks{
                         [](const QuickKeysState::Row& r) { return quickAction::rawValue(r.action); },
                         [this](const QuickKeysState::Row& r) { return new QuickKeyRow(*model_, r.action); },
                         [](QuickKeyRow& row, const QuickKeysState::Row& r) { row.present(r); }});
    // Bound last: render needs the hint, the message, the edit button and the row list to exist.
    model_->state().bind(this, [this](const QuickKeysState& s) { render(s); });
}

// Defined here because the row list's type names QuickKeyRow, which the header only declares and
// this file completes.
QuickKeysView::~QuickKeysView() = default;

QWidget* QuickKeysView::buildHeader() {
    auto* header = new QWidget;
    auto* column = new QVBoxLayout(header);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(6);
    auto* top = new QHBoxLayout;
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(ui::makeWrappingLabel(QuickKeysModel::description, ui::text::callout, secondary));
    hint_ = ui::makeWrappingLabel({}, ui::text::callout.weighted(QFont::Bold), accent());
    hint_->setObjectName(QStringLiteral("hint"));
    texts->addWidget(hint_);
    top->addLayout(texts, 1);
    editButton_ = new ui::Chip({}, {}, ui::text::callout);
    editButton_->setObjectName(QStringLiteral("editButton"));
    // A floor for the width, so that swapping one short title for another does not shrink the
    // button below it.
    editButton_->setMinimumWidth(54);
    editButton_->setSelected(true);
    connect(editButton_, &QAbstractButton::clicked, this, [this] { model_->toggleEditing(); });
    top->addWidget(editButton_, 0, Qt::AlignVCenter);
    column->addLayout(top);
    // This rule serves as the longest message and reserves the line's height; a longer message
    // added to the model would have to take its place here.
    message_ = new MessageLine(QuickKeysModel::modifierRule);
    message_->setObjectName(QStringLiteral("message"));
    column->addWidget(message_);
    return header;
}

void QuickKeysView::render(const QuickKeysState& state) {
    hint_->setText(state.hint);
    hint_->setVisible(!state.hint.isEmpty());
    message_->setText(state.message);
    editButton_->setTitle(state.editButton);
    // Tinted with the accent while editing, with the theme's selection colour otherwise.
    const QColor tint = state.editing ? accent() : ui::withAlpha(palette().color(QPalette::Highlight), 1.0);
    const ui::ChipLook prominent{ui::Frame{tint, tint, 6, 1}, Qt::white, QFont::DemiBold};
    // Selected and unselected get the same look, so the tint chosen above is the only thing that
    // tells editing apart. The button's selected flag, set once in buildHeader, has no visible
    // effect.
    editButton_->setLooks(prominent, prominent);
    rows_->apply(state.rows);

    // Three cases follow. A capture that has begun gets a field, one that has ended loses it, and
    // one that goes on asks for the focus again, since a click elsewhere may have taken it away.
    if (state.capturing && !field_) {
        field_ = new KeyCaptureField(queue_, [this](const KeyPress& press) { model_->handleKey(press); }, this);
        // A child added to a parent that is already visible stays hidden until it is shown, and
        // showing it is what requests the focus.
        field_->show();
    } else if (!state.capturing && field_) {
        // Not deleted at once: the field may be handing over the key that ended the capture.
        field_->hide();
        field_->deleteLater();
        // Cleared at once although the object lives a little longer: captureField() then answers
        // null, and a capture that starts before the deletion gets a field of its own. A focus
        // task still waiting finds the old field hidden and does nothing.
        field_ = nullptr;
    } else if (field_) {
        field_->takeFocusSoon();
    }
}

void QuickKeysView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Another studio screen, or the window closed; a minimised window keeps its capture.
    if (!event->spontaneous()) model_->leave();
}

}  // namespace nb
