/*
 * Gathers the settings store, the desktop modes and the last trust answer into one state for the
 * settings screen, and passes the screen's actions on to their owners. Most setters write only to
 * the store or the modes, whose signals bring the change back through compute; the notes sheet
 * flag and the trust answer are kept here and need an explicit refresh. Showing the screen creates
 * a context object that the poll, the pending answers and the subscriptions hang on, and hiding it
 * destroys that object.
 */
#include "studio/SettingsModel.h"

#include <QGuiApplication>

namespace nb {

// Design n sits at index n - 1, so design 3 has the label at index 2.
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
    // Covers design 1 and also a stored number outside 1 to 6.
    default:
        return QStringLiteral("The original liquid web — flowing light strands that connect your icons.");
    }
}

SettingsModel::SettingsModel(SceneSettingsStore& settings, DesktopModes& modes, StudioRouter& router,
                               AccessibilityTrust& trust, NotificationHub& hub, MainQueue& queue,
                               std::function<void()> openQuickKeys, QObject* parent)
    : ui::ScreenModel<SettingsState>(parent),
      settings_(settings),
      modes_(modes),
      router_(router),
      trust_(trust),
      hub_(hub),
      queue_(queue),
      openQuickKeys_(std::move(openQuickKeys)) {
    using Store = SceneSettingsStore;
    // The list compiles only while its signals share one member pointer type, so a signal with
    // other parameters needs a recomputeOn call of its own.
    for (auto signal : {&Store::lightNetworkEnabledChanged, &Store::lightNetworkDesignChanged,
                        &Store::manualNetworkEdgesChanged, &Store::audioReactEnabledChanged,
                        &Store::audioReactDepthChanged})
        recomputeOn(&settings_, signal);
    for (auto signal : {&DesktopModes::noteEditModeOnChanged, &DesktopModes::editModeOnChanged})
        recomputeOn(&modes_, signal);
}

// displayed_ is declared last and so destroyed first, which ends the poll and subscriptions before
// the other members go.
SettingsModel::~SettingsModel() = default;

SettingsState SettingsModel::compute() const {
    State s;
    s.noteEditModeOn = modes_.noteEditModeOn();
    s.lightNetworkEnabled = settings_.lightNetworkEnabled();
    s.lightNetworkDesign = settings_.lightNetworkDesign();
    s.editModeOn = modes_.editModeOn();
    s.hasManualEdges = !settings_.manualNetworkEdges().empty();
    s.audioReactEnabled = settings_.audioReactEnabled();
    s.audioReactDepth = settings_.audioReactDepth();
    s.trusted = trusted_;
    s.showNotesStudio = showNotesStudio_;
    s.designBlurb = designBlurb(s.lightNetworkDesign);
    // An empty optional does not equal false, so the card stays hidden until a check has really
    // answered no.
    s.showsAccessibilityCard = s.lightNetworkEnabled && trusted_ == false;
    s.showsResetRouting = s.hasManualEdges;
    s.showsDepthRow = s.audioReactEnabled;
    return s;
}

void SettingsModel::setDisplayed(bool displayed) {
    // A repeated show must stop here, or it would replace the context and subscribe afresh.
    if (displayed == isDisplayed()) return;
    if (!displayed) {
        displayed_.reset();  // cancels the next tick, drops answers under way, ends the subscriptions
        return;
    }
    displayed_ = std::make_unique<QObject>();
    // The router's request: the one that brought the screen here, and each later one.
    auto takeRequest = [this] {
        if (router_.takeNotesStudioRequest()) openNotesStudio();
    };
    connect(&router_, &StudioRouter::notesStudioRequested, displayed_.get(), takeRequest);
    // A request made before the screen was displayed had no subscriber, but the router kept its
    // flag, so it is collected here. Taking clears the flag, so one request opens the sheet once.
    takeRequest();
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, displayed_.get(), [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationActive) refreshTrust();
        });
    refreshTrust();
    pollLater();
}

void SettingsModel::pollLater() {
    // Each tick arms the next, tied to the current context. Hiding and showing again within a
    // second drops the old tick with its context, so two chains never run side by side.
    queue_.after(pollSeconds, displayed_.get(), [this] {
        refreshTrust();
        if (displayed_) pollLater();  // the answer may have hidden the screen
    });
}

void SettingsModel::refreshTrust() {
    // This can be called while the screen is hidden, when there is no context to tie the answer
    // to.
    if (!displayed_) return;
    trust_.check(displayed_.get(), [this](bool trusted) { takeTrust(trusted); });
}

void SettingsModel::takeTrust(bool trusted) {
    // Polling repeats the same answer, which ends here; the first one passes, because an empty
    // optional equals neither true nor false.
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

void SettingsModel::toggleNoteEditMode() { modes_.setNoteEditModeOn(!modes_.noteEditModeOn()); }

void SettingsModel::setLightNetworkEnabled(bool on) {
    settings_.setLightNetworkEnabled(on);  // saves
    // While no answer has arrived yet, trust is unknown and access is not requested.
    if (on && trusted_ == false) trust_.requestAccess();
}

void SettingsModel::setLightNetworkDesign(int design) { settings_.setLightNetworkDesign(design); }

void SettingsModel::requestAccess() { trust_.requestAccess(); }

void SettingsModel::toggleLightNodeEditMode() { modes_.setEditModeOn(!modes_.editModeOn()); }

void SettingsModel::resetToAutomaticRouting() { settings_.setManualNetworkEdges({}); }

void SettingsModel::setAudioReactEnabled(bool on) { settings_.setAudioReactEnabled(on); }

void SettingsModel::setAudioReactDepth(double depth) { settings_.setAudioReactDepth(depth); }

void SettingsModel::openQuickKeys() {
    // Calling an empty std::function would throw.
    if (openQuickKeys_) openQuickKeys_();
}

}  // namespace nb
