#pragma once
// The in-process notification hub and the system's notices, each declared once with its name and the
// type of what it carries.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace nb {

struct NarrationTrack;  // sound: completed where the narration is posted and heard

// A notice: its name on the hub and the type of its payload (void: none), so that a poster and its
// observers agree on the payload at compile time.
template <typename Payload>
struct Notice {
    using Handler = std::function<void(const Payload& payload)>;
    QString name;
};

template <>
struct Notice<void> {
    using Handler = std::function<void()>;
    QString name;
};

namespace notify {
inline const Notice<void> customizationChanged{QStringLiteral("nimbreluneCustomizationChanged")};
inline const Notice<void> editModeChanged{QStringLiteral("nimbreluneEditModeChanged")};
inline const Notice<void> noteEditModeChanged{QStringLiteral("nimbreluneNoteEditModeChanged")};
inline const Notice<void> openNotesStudio{QStringLiteral("nimbreluneOpenNotesStudio")};
// Whether the generator's frequency library is open now.
inline const Notice<bool> libraryToggled{QStringLiteral("nimbreluneLibraryToggled")};
inline const Notice<void> questsChanged{QStringLiteral("nimbreluneQuestsChanged")};
inline const Notice<void> campaignChanged{QStringLiteral("nimbreluneCampaignChanged")};
// Posted after every save of the manna ledger.
inline const Notice<void> mannaChanged{QStringLiteral("nimbreluneMannaChanged")};
inline const Notice<void> openQuestPanel{QStringLiteral("nimbreluneOpenQuestPanel")};
// The gate's page to open ("summary", "settings", "guide"); any other text, or none, opens its default page.
inline const Notice<QString> openWizardGate{QStringLiteral("nimbreluneOpenWizardGate")};
// The scene to put on the wallpaper.
inline const Notice<int> focusScene{QStringLiteral("nimbreluneFocusScene")};
inline const Notice<void> leaveRealm{QStringLiteral("nimbreluneLeaveRealm")};
// A narration for the generator to play (null: nothing to load).
inline const Notice<std::shared_ptr<NarrationTrack>> loadNarration{QStringLiteral("nimbreluneLoadNarration")};
inline const Notice<void> plannerChanged{QStringLiteral("nimbrelunePlannerChanged")};
}  // namespace notify

// Synchronous, in-process notices, delivered by name with their payload.
// Observers belong to a context object and go away with it; observers added or
// removed while a post is delivered take effect for that post at once (a removed
// observer is not called, an added one is not called for the post under way).
class NotificationHub {
public:
    using Token = std::uint64_t;

    static NotificationHub& shared();

    template <typename Payload>
    Token observe(const Notice<Payload>& notice, QObject* context, typename Notice<Payload>::Handler handler) {
        if constexpr (std::is_void_v<Payload>)
            return add(notice.name, context, [handler = std::move(handler)](const QVariant&) { handler(); });
        else
            return add(notice.name, context,
                       [handler = std::move(handler)](const QVariant& payload) { handler(payload.value<Payload>()); });
    }
    void remove(Token token);
    void removeAll(QObject* context);

    void post(const Notice<void>& notice) { deliver(notice.name, {}); }
    template <typename Payload>
        requires(!std::is_void_v<Payload>)
    void post(const Notice<Payload>& notice, const std::type_identity_t<Payload>& payload) {
        deliver(notice.name, QVariant::fromValue(payload));
    }

private:
    // The payload travels as a QVariant that only the typed post and observe above make and read.
    using Delivery = std::function<void(const QVariant& payload)>;
    struct Observer {
        Token token;
        QString name;
        QPointer<QObject> context;
        Delivery delivery;
    };
    Token add(const QString& name, QObject* context, Delivery delivery);
    void deliver(const QString& name, const QVariant& payload);

    std::vector<Observer> observers_;
    Token next_ = 1;
};

}  // namespace nb
