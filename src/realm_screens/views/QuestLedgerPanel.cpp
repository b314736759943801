/*
 * Keeps one floating window for the ledger, built on the first show() and raised again on later
 * ones, whether a notification or a caller asks. The view inside refers to the controller's own
 * services_, so the destructor deletes the parentless window before that member goes. The window
 * is placed once, at creation.
 */
#include "realm_screens/views/QuestLedgerPanel.h"

#include "realm_screens/views/QuestLedgerView.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace nb {

QuestPanelController::QuestPanelController(QuestLedgerServices services, ScreenArea area, QObject* parent)
    : QObject(parent), services_(std::move(services)), area_(std::move(area)) {
    // focusMap_ is read when the call comes, so the hook may be set or replaced after the panel
    // exists.
    services_.focusMap = [this](int scene) {
        if (focusMap_) focusMap_(scene);
    };
    services_.hub.observe(notify::openQuestPanel, this, [this] { show(); });
}

QuestPanelController::~QuestPanelController() { delete panel_; }

bool QuestPanelController::visible() const { return panel_ && panel_->isVisible(); }

void QuestPanelController::show() {
    if (!panel_) makePanel();
    panel_->show();
    panel_->raise();
}

void QuestPanelController::makePanel() {
    // A floating tool window above ordinary ones; it takes the keyboard only when clicked into.
    panel_ = new QWidget(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                                      Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    panel_->setObjectName(QStringLiteral("questLedgerPanel"));
    panel_->setWindowTitle(title);
    panel_->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QuestPanelView(services_, panel_));
    panel_->setMinimumSize(QuestPanelView::minimumSize);
    panel_->resize(panelSize);

    std::optional<QRect> visible;
    if (area_) visible = area_();
    else if (QScreen* screen = QGuiApplication::primaryScreen()) visible = screen->availableGeometry();
    // For an area of 1440 by 900 at 0,0 this gives x = 1440 - 454 = 986 and y = 449 + 1 - 270 =
    // 180; with no area the panel is not moved.
    if (visible)
        panel_->move(visible->x() + visible->width() - rightInset, visible->center().y() + 1 - panelSize.height() / 2);
}

}  // namespace nb
