#pragma once
// The generator screen: the controls column (mode bar, narration banner, band tabs and card, producer
// tools, tuning, volumes, presets, session length) beside the sound column (ambience and layer tiles
// with their volume steps, the export card), the frequency library band while it is open, and the
// footer with the session button, the live waveform and the status line. It renders
// GeneratorScreenModel's state and calls the generator model's operations.

#include "sound/GeneratorScreenModel.h"
#include "ui/KeyedRows.h"

#include <QWidget>

#include <functional>
#include <memory>

class QBoxLayout;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

namespace nb {

namespace ui {
class Capsule;
class Chip;
class SegmentedPicker;
class Slider;
class TruncatingLabel;
}  // namespace ui

class BandTabButton;
class LibraryRowView;
class ModeChip;
class SoundTileView;
class WaveformView;

class GeneratorView : public QWidget {
    Q_OBJECT
public:
    // What the screen asks of the studio: attach the session to the video export and show that screen,
    // and show a written file in the file manager.
    struct Actions {
        std::function<void()> addToVideo;
        std::function<void(const QString& file)> showInFolder;
    };
    GeneratorView(BinauralModel& generator, Actions actions, QWidget* parent = nullptr);
    ~GeneratorView() override;

    GeneratorScreenModel& model() { return *model_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildControls();
    // The controls column's sections, top to bottom.
    void addModeBar(QVBoxLayout* column);
    void addNarrationBanner(QVBoxLayout* column);
    void addBand(QVBoxLayout* column);
    void addTempoRow(QVBoxLayout* column);
    void addWaveAndMetronome(QVBoxLayout* column);
    void addRhythm(QVBoxLayout* column);
    void addTuning(QVBoxLayout* column);
    void addVolumes(QVBoxLayout* column);
    void addPresets(QVBoxLayout* column);
    void addSessionLength(QVBoxLayout* column);
    QWidget* buildSounds();
    QWidget* buildExportCard();
    QWidget* buildLibrary();
    QWidget* buildFooter();

    void render(const GeneratorState& s);
    void renderModeBar(const GeneratorState& s);
    void renderBand(const GeneratorState& s);
    void renderProducer(const GeneratorState& s);
    void renderTuning(const GeneratorState& s);
    void renderSounds(const GeneratorState& s);
    void renderExportCard(const GeneratorState& s);
    void renderLibrary(const GeneratorState& s);
    void renderFooter(const GeneratorState& s);
    BinauralModel& gen() { return model_->generator(); }

    std::unique_ptr<GeneratorScreenModel> model_;
    Actions actions_;

    QScrollArea* soundColumn_ = nullptr;
    // Controls column.
    ModeChip* isoChip_ = nullptr;
    ModeChip* producerChip_ = nullptr;
    ui::Chip* libraryButton_ = nullptr;
    QLabel* modeCaption_ = nullptr;
    QWidget* narration_ = nullptr;
    QLabel* narrationLine_ = nullptr;
    std::vector<BandTabButton*> bandTabs_;
    QLabel* bandLabel_ = nullptr;
    QLabel* beatText_ = nullptr;
    QLabel* bandDesc_ = nullptr;
    QWidget* tempoRow_ = nullptr;
    ui::Chip* tempoButton_ = nullptr;
    QLineEdit* bpmField_ = nullptr;
    ui::Slider* tempoSlider_ = nullptr;
    QLabel* tempoHint_ = nullptr;
    QWidget* waveRow_ = nullptr;
    std::vector<ui::Chip*> waveChips_;
    QWidget* metroRow_ = nullptr;
    ui::Chip* metroSwitch_ = nullptr;
    std::vector<ui::Chip*> metroChips_;
    QWidget* rhythmRow_ = nullptr;
    ui::Slider* rhythmSlider_ = nullptr;
    QLabel* rhythmName_ = nullptr;
    QLabel* rhythmLine_ = nullptr;
    QWidget* pulseRow_ = nullptr;
    QLabel* pulseLabel_ = nullptr;
    ui::Slider* pulseSlider_ = nullptr;
    QLineEdit* pulseField_ = nullptr;
    QLabel* carrierLabel_ = nullptr;
    ui::Slider* carrierSlider_ = nullptr;
    QLineEdit* carrierField_ = nullptr;
    QLabel* explanation_ = nullptr;
    QLabel* beatVolLabel_ = nullptr;
    ui::Slider* beatVolSlider_ = nullptr;
    QLabel* beatVolText_ = nullptr;
    ui::Slider* ambVolSlider_ = nullptr;
    QLabel* ambVolText_ = nullptr;
    QLineEdit* hoursField_ = nullptr;
    QLineEdit* minutesField_ = nullptr;
    std::vector<ui::Chip*> durationChips_;
    // Sound column.
    std::vector<SoundTileView*> tiles_;
    ui::Chip* noneButton_ = nullptr;
    QLabel* noneStatus_ = nullptr;
    // Export card.
    QLineEdit* exportHours_ = nullptr;
    QLineEdit* exportMinutes_ = nullptr;
    ui::SegmentedPicker* formatPicker_ = nullptr;
    QLabel* overHourNote_ = nullptr;
    ui::Chip* exportButton_ = nullptr;
    ui::Chip* videoButton_ = nullptr;
    QWidget* progressRow_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* percent_ = nullptr;
    QWidget* resultRow_ = nullptr;
    QLabel* result_ = nullptr;
    ui::Chip* reveal_ = nullptr;
    // Library band.
    QWidget* library_ = nullptr;
    QWidget* libraryDivider_ = nullptr;
    QLabel* libraryCaption_ = nullptr;
    QVBoxLayout* libraryRowsLayout_ = nullptr;
    std::unique_ptr<ui::KeyedRows<GeneratorState::LibraryRow, LibraryRowView, int>> libraryRows_;
    // Footer.
    ui::Chip* sessionButton_ = nullptr;
    WaveformView* waveform_ = nullptr;
    ui::TruncatingLabel* status_ = nullptr;
};

// The generator screen for the studio window.
QWidget* makeGeneratorView(BinauralModel& generator, GeneratorView::Actions actions);

}  // namespace nb
