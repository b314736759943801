#include "studio/SettingsModel.h"

#include <QGuiApplication>

namespace nb {

const std::array<QString, 6> SettingsModel::designLabels{
    QStringLiteral("1 · Liquid"),   QStringLiteral("2 · Neon Flow"), QStringLiteral("3 · Liquid Web"),
    QStringLiteral("4 · Electric"), QStringLiteral("5 · Echo"),      QStringLiteral("6 · ESP"),
};

QString SettingsModel::designBlurb(int design) {
    switch (design) {
    case 2:
        return QStringLiteral("Smooth neon tubes with light streaming between icons, slowly pulsing and shifting "
                              "color like city lights.");
    case 3:
        return QStringLiteral("Mercury-like strands that neck, bulge and merge where they meet, with droplets "
                              "beading along them and an oil-slick sheen.");
    case 4:
        return QStringLiteral("Live electric arcs that crawl and re-fork between icons, with charge racing along "
                              "them, flickering coronas, and the occasional full strike.");
    case 5:
        return QStringLiteral("Sonar: small curved wavefronts swim along every link while each icon breathes out "
                              "slow concentric pings. Quiet, cool, instrument-panel calm.");
    case 6:
        return QStringLiteral("Psychedelic telemetry — hue-cycling signal traces with streaming data packets, "
                              "scanning tick marks, and iridescent auras around every icon.");
    default:
        return QStringLiteral("The original liquid web — flowing light strands that connect your icons.");
    }
}

SettingsModel::SettingsModel(CustomizationStore& customization, AccessibilityTrust& trust, NotificationHub& hub,
                             MainQueue& queue, std::function<void()> openQuickKeys, QObject* parent)
    : ui::ScreenModel<SettingsState>(parent),
      customization_(customization),
      trust_(trust),
      hub_(hub),
      queue_(queue),
      openQuickKeys_(std::move(openQuickKeys)) {
    using Store = CustomizationStore;
    for (auto signal : {&Store::noteEditModeOnChanged, &Store::lightNetworkEnabledChanged,
                        &Store::lightNetworkDesignChanged, &Store::editModeOnChanged, &Store::manualNetworkEdgesChanged,
                        &Store::audioReactEnabledChanged, &Store::audioReactDepthChanged})
        recomputeOn(&customization_, signal);
}

SettingsModel::~SettingsModel() = default;

SettingsState SettingsModel::compute() const {
    State s;
    s.noteEditModeOn = customization_.noteEditModeOn();
    s.lightNetworkEnabled = customization_.lightNetworkEnabled();
    s.lightNetworkDesign = customization_.lightNetworkDesign();
    s.editModeOn = customization_.editModeOn();
    s.hasManualEdges = !customization_.manualNetworkEdges().empty();
    s.audioReactEnabled = customization_.audioReactEnabled();
    s.audioReactDepth = customization_.audioReactDepth();
    s.trusted = trusted_;
    s.showNotesStudio = showNotesStudio_;
    s.designBlurb = designBlurb(s.lightNetworkDesign);
    s.showsAccessibilityCard = s.lightNetworkEnabled && trusted_ == false;
    s.showsResetRouting = s.hasManualEdges;
    s.showsDepthRow = s.audioReactEnabled;
    return s;
}

void SettingsModel::setDisplayed(bool displayed) {
    if (displayed == isDisplayed()) return;
    if (!displayed) {
        displayed_.reset();  // cancels the next tick, drops answers under way, ends the subscriptions
        return;
    }
    displayed_ = std::make_unique<QObject>();
    // Each change counts; a request made while the screen was away was never heard.
    connect(&customization_, &CustomizationStore::openNotesStudioRequestChanged, displayed_.get(),
            [this] { openNotesStudio(); });
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, displayed_.get(), [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) refreshTrust();
        });
    refreshTrust();
    pollLater();
}

void SettingsModel::pollLater() {
    queue_.after(pollSeconds, displayed_.get(), [this] {
        refreshTrust();
        if (displayed_) pollLater();  // the answer may have hidden the screen
    });
}

void SettingsModel::refreshTrust() {
    if (!displayed_) return;
    trust_.check(displayed_.get(), [this](bool trusted) { takeTrust(trusted); });
}

void SettingsModel::takeTrust(bool trusted) {
    if (trusted_ == trusted) return;
    // The first answer is where the screen starts, not a change.
    const bool gained = trusted_.has_value() && trusted;
    trusted_ = trusted;
    refresh();
    if (gained) hub_.post(notify::customizationChanged);
}

void SettingsModel::openNotesStudio() {
    showNotesStudio_ = true;
    refresh();
}

void SettingsModel::notesStudioDismissed() {
    showNotesStudio_ = false;
    refresh();
}

void SettingsModel::toggleNoteEditMode() { customization_.setNoteEditModeOn(!customization_.noteEditModeOn()); }

void SettingsModel::setLightNetworkEnabled(bool on) {
    customization_.setLightNetworkEnabled(on);  // saves
    if (on && trusted_ == false) trust_.requestAccess();
}

void SettingsModel::setLightNetworkDesign(int design) { customization_.setLightNetworkDesign(design); }

void SettingsModel::requestAccess() { trust_.requestAccess(); }

void SettingsModel::toggleLightNodeEditMode() { customization_.setEditModeOn(!customization_.editModeOn()); }

void SettingsModel::resetToAutomaticRouting() { customization_.setManualNetworkEdges({}); }

void SettingsModel::setAudioReactEnabled(bool on) { customization_.setAudioReactEnabled(on); }

void SettingsModel::setAudioReactDepth(double depth) { customization_.setAudioReactDepth(depth); }

void SettingsModel::openQuickKeys() {
    if (openQuickKeys_) openQuickKeys_();
}

}  // namespace nb
