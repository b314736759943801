#pragma once
// The in-process notification hub and the system's notification names.

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <vector>

namespace nb {

namespace notify {
inline const QString customizationChanged = QStringLiteral("nimbreluneCustomizationChanged");
inline const QString editModeChanged = QStringLiteral("nimbreluneEditModeChanged");
inline const QString noteEditModeChanged = QStringLiteral("nimbreluneNoteEditModeChanged");
inline const QString openNotesStudio = QStringLiteral("nimbreluneOpenNotesStudio");
inline const QString libraryToggled = QStringLiteral("nimbreluneLibraryToggled");
inline const QString questsChanged = QStringLiteral("nimbreluneQuestsChanged");
inline const QString campaignChanged = QStringLiteral("nimbreluneCampaignChanged");
inline const QString openQuestPanel = QStringLiteral("nimbreluneOpenQuestPanel");
inline const QString openWizardGate = QStringLiteral("nimbreluneOpenWizardGate");
inline const QString focusScene = QStringLiteral("nimbreluneFocusScene");
inline const QString leaveRealm = QStringLiteral("nimbreluneLeaveRealm");
inline const QString loadNarration = QStringLiteral("nimbreluneLoadNarration");
inline const QString plannerChanged = QStringLiteral("nimbrelunePlannerChanged");
}  // namespace notify

// Synchronous, in-process notifications by name, with an optional object.
// Observers belong to a context object and go away with it; observers added or
// removed while a post is delivered take effect for that post at once (a removed
// observer is not called, an added one is not called for the post under way).
class NotificationHub {
public:
    using Handler = std::function<void(const QVariant& object)>;
    using Token = std::uint64_t;

    static NotificationHub& shared();

    Token observe(const QString& name, QObject* context, Handler handler);
    void remove(Token token);
    void removeAll(QObject* context);
    void post(const QString& name, const QVariant& object = {});

private:
    struct Observer {
        Token token;
        QString name;
        QPointer<QObject> context;
        Handler handler;
    };
    std::vector<Observer> observers_;
    Token next_ = 1;
};

}  // namespace nb
