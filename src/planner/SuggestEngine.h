#pragma once
// Suggestions drawn from what the user already wrote (brain dump, wallpaper notes, the last
// three days of journal pages): calendar proposals, wallpaper-note suggestions and a digest.
// Denied proposals and dismissed suggestions are remembered and never offered again.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include "notes/NoteStore.h"
#include "planner/JournalStore.h"
#include "planner/PlannerStore.h"

#include <optional>
#include <utility>
#include <vector>

namespace nb {

struct Fragment {
    QString text;
    QString source;  // where the line came from ("Brain Dump · This Week", "Wallpaper note", …)
    std::optional<QUuid> item;  // the brain dump item it is
    bool operator==(const Fragment&) const = default;
};

struct SuggestProposal {
    QUuid id = json::newUuid();
    QString title;
    Date start;
    bool allDay = false;
    int durationMinutes = 60;
    bool accepted = true;
    QString source;
    std::optional<QUuid> item;  // the brain dump item it came from: scheduled with its event

    QString whenLabel(const DumpDateDetector& detector) const;
    bool operator==(const SuggestProposal&) const = default;
};

struct WallNoteSuggestion {
    QUuid id = json::newUuid();
    QString text;  // at most 120 characters
    QString source;
    bool operator==(const WallNoteSuggestion&) const = default;
};

struct Digest {
    std::vector<std::pair<QString, QString>> events;  // title, when
    std::vector<QString> reminders;
    std::vector<std::pair<QString, int>> checklists;  // title, open items
    std::vector<std::pair<QString, QString>> ideas;   // title, source
};

class SuggestEngine {
public:
    static inline const QString deniedKey = QStringLiteral("nimbrelune_suggest_denied");
    static inline const QString dismissedKey = QStringLiteral("nimbrelune_wallnote_suggest_dismissed");
    static inline const QString morningKey = QStringLiteral("nimbrelune_suggest_morning");
    static constexpr int maxRemembered = 300;
    static constexpr int maxProposals = 10;
    static constexpr int maxWallSuggestions = 8;
    static constexpr int maxSuggestionCharacters = 120;

    SuggestEngine(PlannerStore& planner, JournalStore& journal, NoteStore& notes, Defaults& defaults);

    // Whether the Morning Pages are gathered too (absent, or not a Boolean: no).
    static bool includesMorning(Defaults& defaults);
    static void setIncludesMorning(Defaults& defaults, bool on);

    std::vector<Fragment> gatherFragments(Date now) const;
    std::vector<SuggestProposal> scheduleProposals(Date now) const;
    std::vector<WallNoteSuggestion> wallNoteSuggestions(Date now) const;
    Digest digest(Date now) const;
    void recordDenied(const QStringList& titles);
    void recordWallDismissed(const QStringList& texts);
    // False (nothing pinned) when the wall is full.
    bool pinToWallpaper(const WallNoteSuggestion& suggestion);

    PlannerStore& planner() const { return planner_; }

private:
    QStringList remembered(const QString& key) const;
    void remember(const QString& key, const QStringList& texts);

    PlannerStore& planner_;
    JournalStore& journal_;
    NoteStore& notes_;
    Defaults& defaults_;
};

// The proposals on the planner screen's suggestion card, until confirmed or denied. Not saved.
class ScheduleSuggest : public QObject {
    Q_OBJECT
public:
    explicit ScheduleSuggest(SuggestEngine& engine, QObject* parent = nullptr);

    const std::vector<SuggestProposal>& proposals() const { return proposals_; }
    std::optional<QString> status() const { return status_; }
    bool hasRun() const { return hasRun_; }

    void refresh();
    void confirm();
    void deny(QUuid id);
    void denyAll();
    void toggle(QUuid id);
    void setTitle(QUuid id, const QString& title);
    // A new start makes the proposal timed.
    void setStart(QUuid id, Date start);

signals:
    void changed();

private:
    SuggestProposal* find(QUuid id);

    SuggestEngine& engine_;
    std::vector<SuggestProposal> proposals_;
    std::optional<QString> status_;
    bool hasRun_ = false;
};

}  // namespace nb
