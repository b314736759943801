// The realm menu's three sections: travel, side quests and the shelf.

#include "realm_screens/views/BallMenuView.h"

#include "realm_screens/views/RealmMenuParts.h"
#include "scenes/catalogue/SceneNumbers.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace nb {

using namespace realmMenu;
using namespace ballMenu;

namespace {

const ui::TextStyle rowText{11.5};
const QMargins rowPadding(8, 4, 8, 4);
const ui::Frame rowPlate{ui::white(0.04), QColor(), 6};

// The layout is installed on the widget passed in, so each widget can go through here once. The
// zero margins keep rows flush with the section's edges, also when one such column sits inside
// another, as in the side quests.
QVBoxLayout* sectionColumn(QWidget* section) {
    auto* column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    return column;
}

}  // namespace

// A stage of the travel section: its number and name, gold with the "frontier" tag on the last.
class BallMenuView::StageRowButton : public PlateButton {
public:
    // The labels are made once and refilled by setRow(), so the same button can show another
    // stage's data. The stretch between them keeps the tag at the far end whatever the length of
    // the name.
    explicit StageRowButton(QWidget* parent) : PlateButton(rowPlate, rowPadding, 6, parent) {
        name_ = ui::makeLabel({}, rowText, ui::white(0.8), this);
        tag_ = ui::makeLabel(frontier, {9}, gold(0.6), this);
        row()->addWidget(name_);
        row()->addStretch(1);
        row()->addWidget(tag_);
    }
    void setRow(const BallMenuState::StageRow& r) {
        // The scene is kept beside the text because the click handler, connected once when the
        // button is made, asks for it at the moment of the click.
        scene_ = r.scene;
        name_->setText(r.title);
        // The colour is set in both cases, since a reused row that was the frontier before must
        // lose its gold when a further stage takes over.
        ui::setTextColour(name_, r.frontier ? gold() : ui::white(0.8));
        tag_->setVisible(r.frontier);
    }
    int scene() const { return scene_; }

private:
    QLabel* name_;
    QLabel* tag_;
    int scene_ = 0;
};

// A side-quest candidate: the list's title across the full width.
class BallMenuView::ListRowButton : public PlateButton {
public:
    explicit ListRowButton(QWidget* parent) : PlateButton(rowPlate, rowPadding, 6, parent) {
        // The title has the row's only stretch, so it gets all the width inside the padding and is
        // shortened when the text is longer than that.
        title_ = new ui::TruncatingLabel({}, rowText, ui::white(0.85), this);
        row()->addWidget(title_, 1);
    }
    void setRow(const BallMenuState::ListRow& r) {
        // The whole row is kept, not just its title: a click passes the note itself to the model,
        // and it has to be the one last shown here.
        row_ = r;
        title_->setText(r.title);
    }
    const WallNote& note() const { return row_.note; }

private:
    QLabel* title_;
    BallMenuState::ListRow row_;
};

// A shelved list: its title with "Reopen" and "Start over"; the row itself is no button.
class BallMenuView::ShelfRow : public QWidget {
public:
    // The row keeps a reference to the model in its two click handlers, so the model has to
    // outlive the row.
    ShelfRow(BallMenuModel& model, QWidget* parent) : QWidget(parent) {
        auto* line = new QHBoxLayout(this);
        line->setContentsMargins(rowPadding);
        title_ = new ui::TruncatingLabel({}, rowText, ui::white(0.75), this);
        line->addWidget(title_, 1);
        // The handlers capture the row and read row_ when clicked. Capturing the note here would
        // freeze the empty one from before the first setRow().
        line->addWidget(action(reopen, reopenTooltip, {10.5, QFont::DemiBold}, gold(), [&model, this] {
            model.reopen(row_.note, false);
        }));
        // Both actions go through the same model call; the flag alone tells starting over (true)
        // from reopening (false).
        line->addWidget(action(startOver, startOverTooltip, ui::text::note, ui::white(0.55),
                               [&model, this] { model.reopen(row_.note, true); }));
    }
    void setRow(const BallMenuState::ListRow& r) {
        row_ = r;
        title_->setText(r.title);
    }

protected:
    // This row is a plain widget, so it paints the plate itself, with the same frame that the row
    // buttons of the other two sections are given.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        ui::paintFrame(p, rect(), rowPlate);
    }

private:
    // The visible text doubles as the object name, so changing a label also changes the name by
    // which the button can be found.
    PlateButton* action(const QString& text, const QString& tooltip, const ui::TextStyle& style, const QColor& colour,
                        std::function<void()> act) {
        auto* button = new PlateButton({}, QMargins(6, 4, 6, 4), 0, this);
        button->setObjectName(text);
        button->row()->addWidget(ui::makeLabel(text, style, colour, button));
        ui::setPlainToolTip(button, tooltip);
        // The row is the context object of the connection, so the handler, which uses the row, is
        // dropped together with it.
        connect(button, &QAbstractButton::clicked, this, std::move(act));
        return button;
    }

    QLabel* title_;
    BallMenuState::ListRow row_;
};

// Defined here because the three row classes are complete only in this file. The view's KeyedRows
// are templates over them, and destroying those where the row classes are merely declared would
// lack their definitions.
BallMenuView::~BallMenuView() = default;

// The section is returned without a parent; buildSectionPage() gives it one. The text goes into
// the column first and the valley second, which makes 1 the position at which the stage rows are
// inserted.
QWidget* BallMenuView::buildTravel() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("travel"));
    QVBoxLayout* column = sectionColumn(section);
    noCampaign_ = ui::makeWrappingLabel(ballMenu::noCampaign, ui::text::subheadline, ui::white(0.5), section);
    column->addWidget(noCampaign_);
    valley_ = new PlateButton({}, rowPadding, 0, section);
    valley_->setObjectName(QStringLiteral("valley"));
    valley_->row()->addWidget(ui::makeLabel(ballMenu::valley, rowText, gold(), valley_));
    valley_->row()->addStretch(1);
    connect(valley_, &QAbstractButton::clicked, this, [this] { model_.focusScene(realmScenes::valley); });
    column->addWidget(valley_);
    // Stage rows go between the text and the valley.
    stageRows_ = std::make_unique<ui::KeyedRows<BallMenuState::StageRow, StageRowButton, int>>(
        column,
        ui::KeyedRows<BallMenuState::StageRow, StageRowButton, int>::Hooks{
            [](const BallMenuState::StageRow& r) { return r.stage; },
            [this, section](const BallMenuState::StageRow&) {
                // A stage row is keyed by its stage number. Its scene may change under the same
                // key, so the handler asks the button for the scene on each click instead of
                // capturing the value.
                auto* b = new StageRowButton(section);
                connect(b, &QAbstractButton::clicked, this, [this, b] { model_.focusScene(b->scene()); });
                return b;
            },
            [](StageRowButton& b, const BallMenuState::StageRow& r) { b.setRow(r); }},
        1);
    return section;
}

QWidget* BallMenuView::buildSideQuests() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("sideQuests"));
    QVBoxLayout* column = sectionColumn(section);
    // The sentence and the button share one container, so renderSections() shows or hides both
    // with a single call.
    nothingUnbound_ = new QWidget(section);
    QVBoxLayout* empty = sectionColumn(nothingUnbound_);
    empty->addWidget(
        ui::makeWrappingLabel(ballMenu::nothingUnbound, ui::text::subheadline, ui::white(0.5), nothingUnbound_));
    auto* write = new PlateButton({gold(0.12), QColor(), ui::capsule}, QMargins(9, 4, 9, 4), 0, nothingUnbound_);
    write->setObjectName(QStringLiteral("writeChecklist"));
    write->row()->addWidget(
        ui::makeLabel(writeChecklist, ui::text::subheadline.weighted(QFont::DemiBold), gold(), write));
    // Together with the left alignment below, the fixed policy keeps the capsule as wide as its
    // text; otherwise the column would stretch it across the section.
    write->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(write, &QAbstractButton::clicked, this, [this] { model_.writeChecklist(); });
    empty->addWidget(write, 0, Qt::AlignLeft);
    column->addWidget(nothingUnbound_);
    // Rows are keyed by the note's id, so two lists with equal titles stay apart and a renamed
    // list keeps its key. They are inserted at position 1, after the block for the empty case.
    candidateRows_ = std::make_unique<ui::KeyedRows<BallMenuState::ListRow, ListRowButton, QUuid>>(
        column,
        ui::KeyedRows<BallMenuState::ListRow, ListRowButton, QUuid>::Hooks{
            [](const BallMenuState::ListRow& r) { return r.note.id; },
            [this, section](const BallMenuState::ListRow&) {
                auto* b = new ListRowButton(section);
                // The note is read from the button at the click, so an edit that reached the row
                // through setRow() is what gets walked.
                connect(b, &QAbstractButton::clicked, this, [this, b] { model_.walk(b->note()); });
                return b;
            },
            [](ListRowButton& b, const BallMenuState::ListRow& r) { b.setRow(r); }},
        1);
    return section;
}

QWidget* BallMenuView::buildShelf() {
    auto* section = new QWidget;
    section->setObjectName(QStringLiteral("shelf"));
    QVBoxLayout* column = sectionColumn(section);
    shelfEmpty_ = ui::makeWrappingLabel(ballMenu::shelfEmpty, ui::text::subheadline, ui::white(0.5), section);
    column->addWidget(shelfEmpty_);
    // Unlike the other two row types, a shelf row is handed the model and connects its own two
    // actions, so the creating hook has nothing to connect.
    shelfRows_ = std::make_unique<ui::KeyedRows<BallMenuState::ListRow, ShelfRow, QUuid>>(
        column,
        ui::KeyedRows<BallMenuState::ListRow, ShelfRow, QUuid>::Hooks{
            [](const BallMenuState::ListRow& r) { return r.note.id; },
            [this, section](const BallMenuState::ListRow&) { return new ShelfRow(model_, section); },
            [](ShelfRow& row, const BallMenuState::ListRow& r) { row.setRow(r); }},
        1);
    return section;
}

// All three sections are brought up to date, including the hidden ones, so a section opens with
// current rows. On the main menu st.section is empty and equals none of the three values, which
// hides them all.
void BallMenuView::renderSections(const BallMenuState& st) {
    travel_->setVisible(st.section == Section::travel);
    sideQuests_->setVisible(st.section == Section::sideQuests);
    shelf_->setVisible(st.section == Section::shelf);

    // The missing campaign, the stages and the valley each follow their own part of the state; an
    // empty stage list alone does not bring up the text.
    noCampaign_->setVisible(!st.hasCampaign);
    stageRows_->apply(st.stages);
    valley_->setVisible(st.valley);
    // The empty-case block and the rows read the same list, so they can't be shown together.
    nothingUnbound_->setVisible(st.candidates.empty());
    candidateRows_->apply(st.candidates);
    shelfEmpty_->setVisible(st.shelf.empty());
    shelfRows_->apply(st.shelf);
}

}  // namespace nb
