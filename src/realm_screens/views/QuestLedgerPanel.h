#pragma once
// The Quest Ledger panel and its controller: a small floating window at the right of the main
// screen that hosts the ledger. It is made on the first show() and kept for the life of the
// process; closing it only hides it, and later calls bring it back where the user left it. The
// controller answers nimbreluneOpenQuestPanel and forwards the ledger's map focus to the hook the
// application sets at launch. Main thread only.

#include "realm_screens/QuestLedgerServices.h"

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <optional>

namespace nb {

class QuestPanelController : public QObject {
    Q_OBJECT
public:
    static constexpr QSize panelSize{430, 540};
    static constexpr int rightInset = 454;  // from the visible frame's right edge to the panel's left
    static inline const QString title = QStringLiteral("Quest Ledger");

    // The main screen's visible area in Qt's space, or nothing when there is no screen.
    using ScreenArea = std::function<std::optional<QRect>()>;

    // `services.focusMap` is replaced by the forwarding to setFocusMap's hook. An empty `area`
    // means the primary screen.
    QuestPanelController(QuestLedgerServices services, ScreenArea area = {}, QObject* parent = nullptr);
    ~QuestPanelController() override;

    // Makes the panel once and shows it, or brings it back to the front. Never activates it.
    void show();
    bool visible() const;
    // The panel, once made.
    QWidget* panel() const { return panel_; }
    // What the ledger's cards and binds call to show a realm scene.
    void setFocusMap(std::function<void(int scene)> focusMap) { focusMap_ = std::move(focusMap); }

private:
    void makePanel();

    QuestLedgerServices services_;
    ScreenArea area_;
    std::function<void(int scene)> focusMap_;
    QPointer<QWidget> panel_;
};

}  // namespace nb
