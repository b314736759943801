#pragma once
// One note's editor row as drawn: a card holding the text row, the checklist block (its item
// rows kept by id), placement and capsule, lettering, and the reminder. update() brings the row
// up to date in place: a focused field keeps its text, cursor and focus while the store saves
// each keystroke; only the user's own edits are written back.

#include "studio/NoteRow.h"
#include "ui/KeyedRows.h"
#include "ui/Surfaces.h"

#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QCheckBox;
class QLabel;
class QLineEdit;

namespace nb {

namespace ui {
class Chip;
class CompactDatePicker;
class SegmentedPicker;
}  // namespace ui

class ChecklistItemView;

// The icon of a Desktop file shown with a checklist item, when there is one.
using FileIconSource = std::function<std::optional<QImage>(const QString& path)>;

class NoteRowView : public ui::Card {
    Q_OBJECT
public:
    NoteRowView(QUuid note, NoteRowActions& actions, const DateContext& dates, FileIconSource icons,
                QWidget* parent = nullptr);
    ~NoteRowView() override;

    void update(const NoteRowState& state);
    const NoteRowState& state() const { return state_; }
    // The keyboard goes to the note's text, all of it selected, so typing replaces it.
    void focusText();

private:
    QWidget* buildTextRow();
    QWidget* buildChecklist();
    QWidget* buildPlacementRow();
    QWidget* buildLetteringRow();
    QWidget* buildReminderRow(const DateContext& dates);
    void showQuestLine(const NoteQuestLine& line);

    QUuid note_;
    NoteRowActions& actions_;
    FileIconSource icons_;
    NoteRowState state_;

    QLineEdit* text_ = nullptr;
    ui::Chip* checklistSwitch_ = nullptr;
    QWidget* checklist_ = nullptr;
    std::unique_ptr<ui::KeyedRows<ChecklistItemRow, ChecklistItemView, QUuid>> items_;
    QLabel* progress_ = nullptr;
    QWidget* shelf_ = nullptr;
    QWidget* bound_ = nullptr;
    QLabel* place_ = nullptr;
    ui::Chip* makeQuest_ = nullptr;
    std::vector<ui::Chip*> cells_;
    QLabel* positionCaption_ = nullptr;
    ui::SegmentedPicker* size_ = nullptr;
    std::vector<ui::Chip*> capsuleSwatches_;
    QComboBox* font_ = nullptr;
    std::vector<ui::Chip*> letterSwatches_;
    QCheckBox* outline_ = nullptr;
    QCheckBox* remind_ = nullptr;
    ui::CompactDatePicker* reminderDate_ = nullptr;
    QWidget* dueBox_ = nullptr;
};

}  // namespace nb
