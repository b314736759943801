#include "platform/Notifications.h"

#include <algorithm>

namespace nb {

NotificationHub& NotificationHub::shared() {
    static NotificationHub hub;
    return hub;
}

NotificationHub::Token NotificationHub::add(const QString& name, QObject* context, Delivery delivery) {
    Token token = next_++;
    observers_.push_back({token, name, context, std::move(delivery)});
    return token;
}

void NotificationHub::remove(Token token) {
    std::erase_if(observers_, [token](const Observer& o) { return o.token == token; });
}

void NotificationHub::removeAll(QObject* context) {
    std::erase_if(observers_, [context](const Observer& o) { return o.context == context; });
}

void NotificationHub::deliver(const QString& name, const QVariant& payload) {
    std::erase_if(observers_, [](const Observer& o) { return o.context.isNull(); });
    // Deliver to the observers registered now, by token, so that handlers may add or remove
    // observers (or destroy contexts) while the post is under way.
    std::vector<Token> due;
    for (const auto& o : observers_)
        if (o.name == name) due.push_back(o.token);
    for (Token token : due) {
        auto it = std::find_if(observers_.begin(), observers_.end(), [token](const Observer& o) { return o.token == token; });
        if (it == observers_.end() || it->context.isNull()) continue;
        Delivery delivery = it->delivery;  // the observer may be removed while it runs
        delivery(payload);
    }
}

}  // namespace nb
