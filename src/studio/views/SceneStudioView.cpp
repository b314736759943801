/*
 * Builds the Scene Studio controls once and keeps them in step with a SceneStudio model. User
 * edits go straight to the model's setters, and each state it publishes is written back into the
 * widgets through bindings: one for the pickers and scope boxes, and one per control for its check
 * box, value and slider. The widgets hold no settings of their own, so a value set from elsewhere
 * shows in the same way as one the user set. Writing a state back must not count as a user edit,
 * which is why the handlers listen only for user actions.
 */
#include "studio/views/SceneStudioView.h"

#include "ui/Binder.h"
#include "ui/Buttons.h"
#include "ui/Controls.h"
#include "ui/Metrics.h"
#include "ui/Surfaces.h"
#include "ui/Symbols.h"
#include "ui/Theme.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace nb {
namespace {

using State = SceneStudioState;
const QColor accent = ui::palette::accent;

// Sets a combo box's entries and choice from the state without reporting it as the user's.
void showChoices(QComboBox* box, const QStringList& entries, int current) {
    // Silent until the function returns: clearing, refilling and choosing would each change the
    // current index and signal it.
    const QSignalBlocker quiet(box);
    QStringList shown;
    for (int i = 0; i < box->count(); ++i) shown << box->itemText(i);
    // The entries are rebuilt only when their texts differ. A state that changes just a slider
    // value leaves the list alone.
    if (shown != entries) {
        box->clear();
        box->addItems(entries);
    }
    // The choice is held to the last entry: with five entries, a current of 7 selects index 4. An
    // empty box gives -1, which Qt takes as no choice.
    box->setCurrentIndex(std::min(current, box->count() - 1));
}

QCheckBox* accentCheckBox(const QString& label, const ui::TextStyle& style) {
    // Qt reads a single "&" in a check box label as the mark of a keyboard mnemonic and does not
    // draw it; doubled, it appears as one "&".
    auto* box = new QCheckBox(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    box->setFont(style.font());
    QPalette p = box->palette();
    p.setColor(QPalette::Highlight, accent);
    box->setPalette(p);
    return box;
}

}  // namespace

SceneStudioView::SceneStudioView(SceneStudio& model, QWidget* parent) : QWidget(parent), model_(model) {
    setObjectName(QStringLiteral("sceneStudio"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(ui::metric::pagePadding);
    column->setSpacing(14);

    auto* pickers = new QHBoxLayout;
    pickers->addWidget(ui::makeLabel(QStringLiteral("Pack"), ui::text::body));
    auto* pack = new QComboBox;
    pack->setObjectName(QStringLiteral("pack"));
    pack->setMaximumWidth(220);
    QStringList packs;
    for (const ScenePack& p : catalogue::packs) packs << QString::fromUtf8(p.name);
    pack->addItems(packs);
    // Qt emits activated only for a choice the user makes, so restoring the state cannot call back
    // into the model. The index is the pack's place in the catalogue, because the box was filled
    // in that order.
    connect(pack, &QComboBox::activated, this, [this](int index) { model_.setPack(index); });
    pickers->addWidget(pack);
    pickers->addWidget(ui::makeLabel(QStringLiteral("Scene"), ui::text::body));
    // Starts empty; the binding at the end fills it with the names for the current pack. Its index
    // is therefore an offset within the pack, not a number across all scenes.
    auto* scene = new QComboBox;
    scene->setObjectName(QStringLiteral("scene"));
    scene->setMaximumWidth(240);
    connect(scene, &QComboBox::activated, this, [this](int index) { model_.setScene(index); });
    pickers->addWidget(scene);
    pickers->addStretch(1);
    column->addLayout(pickers);

    QLabel* scope = ui::makeWrappingLabel({}, ui::text::caption, ui::palette::secondary);
    scope->setObjectName(QStringLiteral("scopeLine"));
    column->addWidget(scope);
    column->addWidget(ui::makeWrappingLabel(
        QStringLiteral("Check a slider to unlock it; unchecked sliders stay at their neutral midpoint."),
        ui::text::caption2, ui::palette::secondary));

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(22);
    grid->setVerticalSpacing(12);
    // Fills two columns row by row: control 5 goes to row 2, column 1. With an odd number of
    // controls the last one stands alone on the left.
    for (int c = 0; c < State::controlCount; ++c) grid->addWidget(buildControl(c), c / 2, c % 2, Qt::AlignTop);
    // Equal stretch keeps the two columns the same width, whatever the lengths of their labels and
    // hints.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);

    auto* scopes = new QVBoxLayout;
    scopes->setSpacing(4);
    // Made without a label, because its text is part of the state and is set by the binding.
    QCheckBox* toPack = accentCheckBox({}, ui::text::body);
    toPack->setObjectName(QStringLiteral("applyToPack"));
    ui::onUserEdit(toPack, [this](bool on) { model_.setApplyToPack(on); });
    QCheckBox* toAll = accentCheckBox(QStringLiteral("Apply these settings to all scenes"), ui::text::body);
    toAll->setObjectName(QStringLiteral("applyToAll"));
    ui::onUserEdit(toAll, [this](bool on) { model_.setApplyToAll(on); });
    scopes->addWidget(toPack);
    scopes->addWidget(toAll);
    column->addLayout(scopes);

    auto* buttons = new QHBoxLayout;
    ui::Chip* resetScene = ui::defaultButton(QStringLiteral("Reset Scene"));
    resetScene->setObjectName(QStringLiteral("resetScene"));
    connect(resetScene, &ui::Chip::clicked, this, [this] { model_.resetScene(); });
    ui::Chip* resetAll = ui::defaultButton(QStringLiteral("Reset All Scenes"));
    resetAll->setObjectName(QStringLiteral("resetAllScenes"));
    connect(resetAll, &ui::Chip::clicked, this, [this] { model_.resetAllScenes(); });
    buttons->addWidget(resetScene);
    buttons->addWidget(resetAll);
    buttons->addStretch(1);
    QLabel* customized = ui::makeLabel(QStringLiteral("customized"), ui::text::caption, accent);
    customized->setObjectName(QStringLiteral("customized"));
    buttons->addWidget(customized);
    column->addLayout(buttons);
    column->addStretch(1);

    // The lambda copies the widget pointers and the list of pack names, since it runs long after
    // these local variables are gone. It comes last, once every widget it touches exists.
    model_.state().bind(this, [=](const State& s) {
        showChoices(pack, packs, s.packIndex);
        showChoices(scene, s.sceneNames, s.sceneOffset);
        scope->setText(s.scopeLine);
        // The label is new with each state, so its "&" has to be doubled here again and not just
        // when the box is made.
        toPack->setText(QString(s.packToggleLabel).replace(QLatin1Char('&'), QStringLiteral("&&")));
        ui::show(toPack, s.applyToPack);
        ui::show(toAll, s.applyToAll);
        customized->setVisible(s.customized);
    });
}

// Builds one control's unit and binds it to the entries at its index in the state's enabled and
// values arrays. The same index picks the label, symbol and hint from SceneStudio::controls, so
// these arrays must keep one order.
QWidget* SceneStudioView::buildControl(int control) {
    const SceneControl& shown = SceneStudio::controls[std::size_t(control)];
    auto* unit = new QWidget;
    // Each unit uses the same inner names, such as "value" and "slider"; the number in the outer
    // name, as in "control3", tells them apart.
    unit->setObjectName(QStringLiteral("control%1").arg(control));
    auto* column = new QVBoxLayout(unit);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);

    auto* header = new QHBoxLayout;
    QCheckBox* check = accentCheckBox(QString::fromUtf8(shown.label), ui::text::callout);
    check->setObjectName(QStringLiteral("enabled"));
    check->setIcon(ui::symbols::icon(QString::fromUtf8(shown.symbol), ui::palette::primary));
    check->setProperty(ui::symbolProperty, QString::fromUtf8(shown.symbol));
    ui::onUserEdit(check, [this, control](bool on) { model_.setEnabled(control, on); });
    header->addWidget(check);
    header->addStretch(1);
    QLabel* value = ui::makeLabel({}, ui::text::caption);
    value->setObjectName(QStringLiteral("value"));
    QFont digits = value->font();
    // Digits of equal width keep the number from jittering while the slider moves. The style hint
    // asks for another monospaced font where the named family is not installed.
    digits.setStyleHint(QFont::Monospace);
    digits.setFamily(QStringLiteral("DejaVu Sans Mono"));
    value->setFont(digits);
    header->addWidget(value);
    column->addLayout(header);

    auto* slider = new ui::Slider(SceneStudio::minimum, SceneStudio::maximum);
    slider->setObjectName(QStringLiteral("slider"));
    slider->setAccent(accent);
    ui::onUserEdit(slider, [this, control](double v) { model_.setValue(control, v); });
    column->addWidget(slider);
    column->addWidget(ui::makeLabel(QString::fromUtf8(shown.hint), ui::text::caption2, ui::palette::secondary));

    // One effect per unit, since a Qt effect can belong to only one widget. It dims the check box,
    // the value and the hint together.
    auto* dim = new QGraphicsOpacityEffect(unit);
    unit->setGraphicsEffect(dim);
    model_.state().bind(unit, [=](const State& s) {
        const bool on = s.enabled[std::size_t(control)];
        const double v = s.values[std::size_t(control)];
        ui::show(check, on);
        ui::show(slider, v);
        // A locked slider still shows its value but cannot be dragged; the check box stays usable,
        // as it is the way to unlock it.
        slider->setEnabled(on);
        value->setText(SceneStudio::valueText(v));
        ui::setTextColour(value, on ? accent : ui::palette::secondary);
        // Full opacity is drawn without the effect, which would only cost an offscreen pass.
        dim->setOpacity(0.6);
        dim->setEnabled(!on);
    });
    return unit;
}

void SceneStudioView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Asked on every show and not just the first, so that stored values changed while the grid was
    // hidden are taken into account.
    model_.refreshEnabled();
}

}  // namespace nb
