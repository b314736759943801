/*
 * Builds three panels, one each for the idle, generating and ready stages, into a single column
 * and shows the one that the model's block names. The constructor creates the widgets once;
 * update() afterwards changes only visibility, texts and values, so it can run as often as the
 * block changes. Button clicks go the other way, to the model, and this view never picks a stage
 * itself. Saving is the one round trip: the model is handed a function that comes back here to ask
 * for a file name.
 */
#include "planner_screens/views/JournalWindDown.h"

#include "planner_screens/views/PlannerParts.h"
#include "ui/Metrics.h"
#include "ui/Symbols.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace nb {

JournalWindDownView::JournalWindDownView(JournalTabModel& model, QWidget* parent) : QWidget(parent), model_(model) {
    auto* column = plannerColumn(this, 10);
    auto* title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(new ui::SymbolView(QStringLiteral("waveform.and.person.filled"), ui::text::headline.points, plannerAccent));
    title->addWidget(ui::makeLabel(QStringLiteral("Wind-Down Meditation"), ui::text::headline));
    title->addStretch();
    column->addLayout(title);
    column->addWidget(ui::makeWrappingLabel(
        QStringLiteral("Turn tonight's goals and tomorrow's tasks into a spoken sleep meditation \u2014 a calm voice guides you "
                       "through relaxation, gratitude, and visualizing each task done. Made entirely on your computer."),
        ui::text::caption, ui::palette::secondary));
    // Placing the panels in the column makes this view their parent, which showWhen() needs before
    // it will show them. No stage is chosen here, so update() has to run once to hide the two
    // panels that do not apply.
    column->addWidget(makeIdle());
    column->addWidget(makeGenerating());
    column->addWidget(makeReady());
}

QWidget* JournalWindDownView::makeIdle() {
    idle_ = new QWidget;
    auto* column = plannerColumn(idle_, 10);
    auto* create = plannerButton(QStringLiteral("Create Tonight's Wind-Down"), QStringLiteral("sparkles"), ui::text::callout, true);
    column->addWidget(create, 0, Qt::AlignLeft);
    idleStatus_ = ui::makeWrappingLabel({}, ui::text::caption, plannerOrange);
    column->addWidget(idleStatus_);

    voiceName_ = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
    column->addWidget(voiceName_);
    // The symbol and its text sit in one container so that they hide together. This hint and
    // voiceName_ take turns: update() never shows both.
    voiceHint_ = new QWidget;
    auto* hint = new QHBoxLayout(voiceHint_);
    hint->setContentsMargins(0, 0, 0, 0);
    hint->setSpacing(6);
    hint->addWidget(new ui::SymbolView(QStringLiteral("info.circle"), ui::text::caption2.points, ui::palette::secondary));
    voiceHintText_ = ui::makeWrappingLabel({}, ui::text::caption2, ui::palette::secondary);
    // No button to a voice settings page: the desktop has none for speech voices to open.
    hint->addWidget(voiceHintText_, 1);
    column->addWidget(voiceHint_);

    connect(create, &QAbstractButton::clicked, this, [this] { model_.createWindDown(); });
    return idle_;
}

QWidget* JournalWindDownView::makeGenerating() {
    generating_ = new QWidget;
    auto* column = plannerColumn(generating_, 6);
    progress_ = new QProgressBar;
    // A thousand steps let the bar move finely while QProgressBar counts in whole numbers;
    // update() scales the fraction to match, so 0.25 becomes step 250.
    progress_->setRange(0, 1000);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(ui::metric::progressBarHeight);
    // palette() hands out a read-only reference, so the colour is changed in a copy and the copy
    // set back on the bar.
    QPalette p = progress_->palette();
    p.setColor(QPalette::Highlight, plannerAccent);
    progress_->setPalette(p);
    progressStatus_ = ui::makeLabel({}, ui::text::caption2, ui::palette::secondary);
    column->addWidget(progress_);
    column->addWidget(progressStatus_);
    return generating_;
}

QWidget* JournalWindDownView::makeReady() {
    auto* card = new ui::Card(nullptr, 12, 10);
    card->setFrame(ui::Frame{ui::withAlpha(plannerAccent, 0.08), QColor(), 9});
    ready_ = card;
    QVBoxLayout* column = card->column();
    auto* row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(new ui::SymbolView(QStringLiteral("checkmark.circle.fill"), ui::text::callout.points, plannerAccent));
    readyLine_ = ui::makeLabel({}, ui::text::callout.weighted(QFont::Bold));
    row->addWidget(readyLine_);
    row->addStretch();
    column->addLayout(row);
    visualizes_ = ui::makeWrappingLabel({}, ui::text::caption, ui::palette::secondary);
    column->addWidget(visualizes_);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    auto* open = plannerButton(QStringLiteral("Open in Binaural Generator"), QStringLiteral("waveform"), ui::text::callout, true);
    ui::setPlainToolTip(open, QStringLiteral("Play it over rain, a delta beat, or any mix \u2014 and export it all as one file"));
    save_ = plannerButton(QStringLiteral("Save Audio\u2026"), QStringLiteral("square.and.arrow.down"));
    auto* again = plannerButton({}, QStringLiteral("arrow.clockwise"));
    ui::setPlainToolTip(again, QStringLiteral("Discard and start over"));
    again->setAccessibleName(QStringLiteral("Discard and start over"));
    buttons->addWidget(open);
    buttons->addWidget(save_);
    buttons->addWidget(again);
    buttons->addStretch();
    column->addLayout(buttons);
    // The text is fixed; update() only switches its visibility by the block's saveFailed flag.
    saveFailed_ = ui::makeLabel(QStringLiteral("The audio was not saved."), ui::text::caption, plannerOrange);
    column->addWidget(saveFailed_);

    connect(open, &QAbstractButton::clicked, this, [this] { model_.openInGenerator(); });
    connect(save_, &QAbstractButton::clicked, this, [this] {
        // The function handed over may be called after this view is gone, which is why it holds a
        // QPointer and not a bare this. A vanished view then answers nullopt, the same as a
        // cancelled dialog.
        model_.saveAudio([self = QPointer<JournalWindDownView>(this)](const QString& name) -> std::optional<QString> {
            if (!self) return std::nullopt;
            return self->chooseFile(name);
        });
    });
    connect(again, &QAbstractButton::clicked, this, [this] { model_.startOver(); });
    return ready_;
}

// Runs the dialog in its own event loop and returns only when the user is done: a path, or nullopt
// when there is no file to write.
std::optional<QString> JournalWindDownView::chooseFile(const QString& suggestedName) {
    // value(0) gives an empty string when the platform lists no Music folder, where indexing an
    // empty list would not be allowed.
    const QString music = QStandardPaths::standardLocations(QStandardPaths::MusicLocation).value(0);
    QFileDialog dialog(this, QStringLiteral("Save Audio"), music);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString m4a = QStringLiteral("MPEG-4 audio (*.m4a)");
    dialog.setNameFilters({QStringLiteral("WAVE audio (*.wav)"), m4a});
    dialog.selectNameFilter(m4a);  // the filter of the name suggested
    dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().front();
}

// The name hides QWidget::update(), so a plain repaint request on this class has to be written
// QWidget::update(). Texts are set for hidden panels too, which keeps them current when their
// stage comes.
void JournalWindDownView::update(const WindDownBlock& b) {
    showWhen(idle_, b.stage == WindDownStage::Idle);
    showWhen(generating_, b.stage == WindDownStage::Generating);
    showWhen(ready_, b.stage == WindDownStage::Ready);

    // The same status text feeds this label and the one under the progress bar; only the one in
    // the visible panel is seen.
    showWhen(idleStatus_, !b.status.isEmpty());
    idleStatus_->setText(b.status);
    // Without a voice both lines are hidden, and their texts may keep an older name until a voice
    // is set again.
    showWhen(voiceName_, b.voice && !b.voice->suggestsBetterVoice);
    showWhen(voiceHint_, b.voice && b.voice->suggestsBetterVoice);
    if (b.voice) {
        voiceName_->setText(QStringLiteral("Voice: ") + b.voice->name);
        voiceHintText_->setText(QStringLiteral("Using \u201c") + b.voice->name +
                                QStringLiteral("\u201d. For a warmer voice, download a Premium/Enhanced voice."));
    }

    // The conversion cuts off the fraction, so 0.9996 gives 999 and the bar fills only at 1.0.
    // QProgressBar ignores a value outside its range and keeps the last one.
    progress_->setValue(int(b.progress * 1000));
    progressStatus_->setText(b.status);

    readyLine_->setText(b.readyLine);
    showWhen(visualizes_, !b.visualizes.isEmpty());
    visualizes_->setText(b.visualizes);
    // A disabled button emits no clicks, so a second save cannot be started from here while one is
    // running.
    save_->setEnabled(!b.saving);
    showWhen(saveFailed_, b.saveFailed);
}

}  // namespace nb
