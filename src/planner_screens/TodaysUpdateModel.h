#pragma once
// The Today's Update popover: a snapshot of the suggestion engine's digest, taken when the
// popover opens and again on Refresh, laid out as its sections.

#include "planner/SuggestEngine.h"
#include "ui/ScreenModel.h"

#include <optional>
#include <vector>

namespace nb {

struct UpdateRow {
    QString title;
    std::optional<QString> detail;
    bool operator==(const UpdateRow&) const = default;
};

struct UpdateSection {
    enum class Tint { Orange, Accent, Yellow, Green };
    QString heading;
    QString symbol;
    Tint tint = Tint::Accent;
    QString bullet;
    std::vector<UpdateRow> rows;
    std::optional<QString> note;  // under the last row
    bool operator==(const UpdateSection&) const = default;
};

struct TodaysUpdateState {
    bool allClear = true;
    std::vector<UpdateSection> sections;  // only those with rows, in the fixed order
    bool operator==(const TodaysUpdateState&) const = default;
};

// The sections of a digest: ringing reminders, this week's events, ideas, open checklists.
TodaysUpdateState todaysUpdate(const Digest& digest);

class TodaysUpdateModel : public ui::ScreenModel<TodaysUpdateState> {
public:
    TodaysUpdateModel(const SuggestEngine& engine, const Clock& clock, QObject* parent = nullptr);
    // A new digest for the current moment.
    void refreshDigest();

protected:
    TodaysUpdateState compute() const override { return todaysUpdate(digest_); }

private:
    const SuggestEngine& engine_;
    const Clock& clock_;
    Digest digest_;
};

}  // namespace nb
