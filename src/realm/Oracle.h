#pragma once
// The Oracle reads the user's own lists and quest history back to them: open items worth folding
// into a new quest (each with its reason), the reading of where the roads went, and taking an
// offered item off its old list. It keeps no state; every call reads the stores afresh, and the two
// privacy settings are read from the defaults at every use. Main thread only.

#include <QObject>

#include "platform/Clock.h"
#include "platform/Defaults.h"

#include <QString>
#include <QStringList>
#include <QUuid>

#include <vector>

namespace nb {

class NoteStore;
class QuestStore;
class CampaignStore;
class MannaStore;

// One of the user's own open checklist items, offered back with the reason it is offered.
struct Borrowable {
    struct Ref {
        QUuid noteID;
        QUuid itemID;
        bool operator==(const Ref&) const = default;
    };

    QString text;
    QString reason;
    Ref ref;

    const QUuid& id() const { return ref.itemID; }
    bool operator==(const Borrowable&) const = default;
};

class Oracle : public QObject {
    Q_OBJECT
public:
    static inline const QString readsNotesKey = QStringLiteral("nimbrelune_oracle_notes");
    static inline const QString readsHistoryKey = QStringLiteral("nimbrelune_oracle_history");

    Oracle(Defaults& defaults, NoteStore& notes, const QuestStore& quests,
           const CampaignStore& campaigns, const MannaStore& manna, QObject* parent = nullptr);

    // True unless a Boolean false is stored.
    bool readsNotes() const;
    bool readsHistory() const;
    void setReadsNotes(bool on);
    void setReadsHistory(bool on);

    // At most `limit` open items of the user's list notes, best first (none for a limit below 1).
    std::vector<Borrowable> borrowables(int limit, Date now) const;
    // The lines of the reading, in display order; never empty.
    QStringList reading(Date now) const;
    // Removes the open item from its note and saves; false (nothing saved) when the note or item
    // is gone or the item is done.
    bool take(const Borrowable::Ref& ref);

private:
    bool flag(const QString& key) const;

    Defaults& defaults_;
    NoteStore& notes_;
    const QuestStore& quests_;
    const CampaignStore& campaigns_;
    const MannaStore& manna_;
};

}  // namespace nb
