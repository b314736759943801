#include "platform/Notifications.h"

#include <algorithm>

namespace nb {

NotificationHub& NotificationHub::shared() {
    static NotificationHub hub;
    return hub;
}

NotificationHub::Token NotificationHub::observe(const QString& name, QObject* context, Handler handler) {
    Token token = next_++;
    observers_.push_back({token, name, context, std::move(handler)});
    return token;
}

void NotificationHub::remove(Token token) {
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

void NotificationHub::removeAll(QObject* context) {
    std::erase_if(observers_, [context](const Observer& o) { return o.context == context; });
}

void NotificationHub::post(const QString& name, const QVariant& object) {
    std::erase_if(observers_, [](const Observer& o) { return o.context.isNull(); });
    // Deliver to the observers registered now, by token, so that handlers may add or remove
    // observers (or destroy contexts) while the post is under way.
    std::vector<Token> due;
    for (const auto& o : observers_)
        if (o.name == name) due.push_back(o.token);
    for (Token token : due) {
        auto it = std::find_if(observers_.begin(), observers_.end(), [token](const Observer& o) { return o.token == token; });
        if (it == observers_.end() || it->context.isNull()) continue;
        Handler handler = it->handler;  // the observer may be removed while it runs
        handler(object);
    }
}

}  // namespace nb
