/*
 * Draws the studio's top bar and the screen below it from a single bar state. Clicks and the Back
 * shortcut change no widget here: they call the shell model, and the change comes back through its
 * state to render(). That method refreshes the bar each time, but replaces the screen only when
 * the state names a different one.
 */
#include "studio/views/StudioView.h"

#include "ui/Buttons.h"
#include "ui/Surfaces.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QShortcut>
#include <QVBoxLayout>

namespace nb {
namespace {

// The same size as studioWindow::minimumSize. The window's layout adds no margins, so a larger
// value here would not fit the window at its smallest.
constexpr QSize minimumBody{560, 400};

// A plain button of the top bar, named for the screen it opens.
ui::Chip* barButton(const QString& name, const QString& title, const QString& symbol, const ui::TextStyle& style) {
    ui::Chip* button = ui::plainButton(title, symbol, style);
    button->setObjectName(name);
    return button;
}

}  // namespace

StudioView::StudioView(StudioRouter& router, BinauralModel& audioModel, StudioShellModel::Services services,
                       StudioContentFactory content, QWidget* parent)
    : QWidget(parent), shell_(new StudioShellModel(router, audioModel, services, this)), factory_(std::move(content)) {
    setPalette(ui::darkPalette());
    setAutoFillBackground(true);
    setMinimumSize(minimumBody);

    body_ = new QVBoxLayout(this);
    body_->setContentsMargins(0, 0, 0, 0);
    body_->setSpacing(0);
    // Sets the button and title pointers that render() uses without a null check.
    body_->addWidget(buildTopBar());
    body_->addWidget(new ui::Divider);

    // Comes last: bind() also calls render() at once with the present state, which needs the bar's
    // widgets and body_ in place and makes the first screen.
    shell_->state().bind(this, [this](const StudioBarState& state) { render(state); });
}

QWidget* StudioView::buildTopBar() {
    auto* bar = new QWidget;
    bar->setObjectName(QStringLiteral("topBar"));
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 8, 14, 8);
    row->setSpacing(10);

    back_ = barButton(QStringLiteral("back"), QStringLiteral("Back"), QStringLiteral("chevron.left"), ui::text::body);
    // A child of the button: the shortcut is live only while the button is shown.
    auto* backKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), back_);
    connect(backKey, &QShortcut::activated, shell_, [this] { shell_->back(); });
    connect(back_, &QAbstractButton::clicked, shell_, [this] { shell_->back(); });

    title_ = new ui::TruncatingLabel({}, ui::text::headline);
    title_->setObjectName(QStringLiteral("title"));

    // Made without a title: render() supplies it from the state while there is one.
    generator_ = barButton(QStringLiteral("generator"), {}, QStringLiteral("waveform"), ui::text::caption);
    connect(generator_, &QAbstractButton::clicked, shell_, [this] { shell_->showGenerator(); });
    video_ = barButton(QStringLiteral("video"), QStringLiteral("Video"), QStringLiteral("film"), ui::text::caption);
    connect(video_, &QAbstractButton::clicked, shell_, [this] { shell_->showVideo(); });
    settings_ = barButton(QStringLiteral("settings"), {}, QStringLiteral("gearshape"), ui::text::body);
    // The button shows a symbol alone, so assistive tools need a name in words.
    settings_->setAccessibleName(QStringLiteral("Settings"));
    connect(settings_, &QAbstractButton::clicked, shell_, [this] { shell_->showSettings(); });

    row->addWidget(back_);
    // The title takes the spare width, which keeps the buttons after it at the right edge, also
    // when Back is hidden.
    row->addWidget(title_, 1);
    row->addWidget(generator_);
    row->addWidget(video_);
    row->addWidget(settings_);
    return bar;
}

void StudioView::render(const StudioBarState& state) {
    back_->setVisible(state.hasBack);
    title_->setText(state.title);
    generator_->setVisible(state.generatorButton.has_value());
    // Without a value the button is hidden and keeps its last title unseen.
    if (state.generatorButton) generator_->setTitle(*state.generatorButton);
    video_->setVisible(state.hasVideo);
    settings_->setVisible(state.hasSettings);
    // shown_ starts empty, so the first state always makes a screen. Later states that differ only
    // in title or buttons leave the screen widget, and what the user has done in it, alone.
    if (shown_ != state.current) showContent(state.current);
}

void StudioView::showContent(StudioScreen screen) {
    // Later: the old screen may be the one whose button led here, still inside its click.
    if (content_) {
        // deleteLater() leaves the old widget in the layout until the event loop runs again;
        // hidden, it takes no room beside the new one.
        content_->hide();
        content_->deleteLater();
    }
    content_ = factory_(screen, *shell_);
    body_->addWidget(content_, 1);
    shown_ = screen;
}

}  // namespace nb
