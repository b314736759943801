#pragma once
// The export screen: the scene browser (packs and their scenes with check boxes) beside the settings
// column (size, frame rate, duration, transition, the soundtrack card, edge fades), and the footer with
// the running export's progress or outcome and the "Export…" button. It renders ExportScreenModel's
// state; every control writes the export model, which outlives the screen.

#include "export/ExportScreenModel.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace nb {

class Clock;
class DateContext;

namespace ui {
class Chip;
class Slider;
}  // namespace ui

class ExportPackSection;
class TwoLineLabel;

class ExportView : public QWidget {
    Q_OBJECT
public:
    // Asks where to save, proposing the path; nothing when the user declines.
    using SaveDialog = std::function<std::optional<QString>(QWidget* parent, const QString& proposedPath)>;
    // The desktop's save dialog for an MPEG-4 movie.
    static std::optional<QString> askSavePath(QWidget* parent, const QString& proposedPath);

    ExportView(ExportModel& model, const Clock& clock, const DateContext& dates, SaveDialog save = askSavePath,
               QWidget* parent = nullptr);
    ~ExportView() override;

    ExportScreenModel& screenModel() { return screenModel_; }

    // The "Export…" button: asks where to save, then starts the export there.
    void startExport();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildBrowser();
    QWidget* buildSettings();
    QHBoxLayout* buildDuration();
    QWidget* buildAudioSection();
    QWidget* buildEdgeFades();
    QWidget* buildFooter();
    void render(const ExportScreenState& state);

    ExportScreenModel screenModel_;
    const Clock& clock_;
    const DateContext& dates_;
    SaveDialog save_;

    QLabel* selectedCount_ = nullptr;
    QScrollArea* browserScroll_ = nullptr;
    QVBoxLayout* packsLayout_ = nullptr;
    std::unique_ptr<ui::KeyedRows<ExportScreenState::Pack, ExportPackSection, int>> packs_;
    QLabel* caption_ = nullptr;
    QLabel* fadeValue_ = nullptr;
    QWidget* noAudio_ = nullptr;
    QWidget* audioCard_ = nullptr;
    TwoLineLabel* audioSummary_ = nullptr;
    QLabel* audioLength_ = nullptr;
    QWidget* edgeFadeRows_ = nullptr;
    QLabel* startFadeValue_ = nullptr;
    QLabel* endFadeValue_ = nullptr;
    QWidget* progressRow_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    QLabel* percent_ = nullptr;
    QLabel* status_ = nullptr;
    ui::Chip* showInFolder_ = nullptr;
    ui::Chip* exportButton_ = nullptr;
};

// The studio's export page over the router's export model: the screen as a widget of its own.
QWidget* makeExportView(ExportModel& model, const Clock& clock, const DateContext& dates);

}  // namespace nb
