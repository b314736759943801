/*
 * Steps a quick-key edit from choosing a row, through typing a combination, to saving or
 * cancelling it. Starting a capture suspends the manager and endCapture() resumes it, so each path
 * out of a capture has to go through there or, on destruction, do the same. The rows are rebuilt
 * from the manager's bindings at every recompute.
 */
#include "studio/QuickKeysModel.h"

namespace nb {

QuickKeysModel::QuickKeysModel(HotKeyManager& hotkeys, QObject* parent) : ScreenModel(parent), hotkeys_(hotkeys) {
    recomputeOn(&hotkeys_, &HotKeyManager::bindingsChanged);
}

QuickKeysModel::~QuickKeysModel() {
    if (capturing_) hotkeys_.setSuspended(false);
}

void QuickKeysModel::endCapture() {
    capturing_.reset();
    pending_.reset();
    hotkeys_.setSuspended(false);
}

void QuickKeysModel::toggleEditing() {
    if (editing_) endCapture();
    editing_ = !editing_;
    message_.clear();
    refresh();
}

void QuickKeysModel::clickRow(QuickAction action) {
    if (!editing_) return;
    // Clicking a second row moves the capture there and discards what was typed; the manager
    // simply stays suspended.
    capturing_ = action;
    pending_.reset();
    message_.clear();
    hotkeys_.setSuspended(true);
    refresh();
}

void QuickKeysModel::cancelCapture() {
    endCapture();
    refresh();
}

void QuickKeysModel::remove(QuickAction action) {
    // While another row captures, the manager stays suspended: the keys stay off until it ends.
    hotkeys_.remove(action);
    refresh();
}

void QuickKeysModel::handleKey(const KeyPress& press) {
    if (!capturing_) return;
    // Tested first, whatever the modifiers: these keys never become a combination.
    if (press.key == Qt::Key_Escape) {
        endCapture();
    } else if (press.key == Qt::Key_Return || press.key == Qt::Key_Enter) {
        // Enter with nothing typed leaves the capture waiting.
        if (!pending_) return;
        // A returned name is the action already holding the combination. The capture then goes on
        // with the pending keys cleared, so another can be typed at once; no name means it was
        // saved.
        if (std::optional<QString> other = hotkeys_.set(*pending_, *capturing_)) {
            // The message reads pending_, so it is built before the reset below.
            message_ = pending_->display + QStringLiteral(" is already used by ") + *other +
                       QStringLiteral(" — pick another combo.");
            pending_.reset();
        } else {
            message_.clear();
            endCapture();
        }
    } else if (std::optional<QuickKey> key = QuickKey::from(press)) {
        // Each acceptable press replaces the last, so Enter saves the latest one.
        pending_ = key;
        message_.clear();
    } else {
        // A refused press leaves pending_ alone: an earlier valid combination is still there for
        // Enter to save.
        message_ = modifierRule;
    }
    refresh();
}

void QuickKeysModel::leave() {
    if (!capturing_) return;
    endCapture();
    refresh();
}

QuickKeysState QuickKeysModel::compute() const {
    QuickKeysState s;
    s.editing = editing_;
    s.capturing = capturing_;
    s.pending = pending_;
    s.message = message_;
    if (editing_) s.hint = capturing_ ? typeHint : pickHint;
    s.editButton = editing_ ? QStringLiteral("Done") : QStringLiteral("Edit");
    const HotKeyManager::Bindings& bindings = hotkeys_.bindings();
    for (QuickAction action : quickAction::allCases()) {
        QuickKeysState::Row row{action, quickAction::title(action), quickAction::subtitle(action)};
        auto bound = bindings.find(quickAction::rawValue(action));
        if (bound != bindings.end()) row.bound = bound->second.display;
        // An empty capturing_ equals no action, so no row is marked when nothing is being
        // captured.
        row.capturing = capturing_ == action;
        if (row.capturing && pending_) row.pending = pending_->display;
        row.removable = editing_ && row.bound && !row.capturing;
        if (editing_ && !row.capturing) row.help = QStringLiteral("Click to set this quick key");
        s.rows.push_back(std::move(row));
    }
    return s;
}

}  // namespace nb
