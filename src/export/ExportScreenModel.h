#pragma once
// The export screen's model: everything the screen shows, computed from the export model (counts,
// pack icons, captions, the soundtrack card, the footer's state). Widget-free; the screen renders the
// State and calls the export model's actions.

#include "export/ExportModel.h"
#include "ui/ScreenModel.h"

#include <QString>

#include <optional>
#include <vector>

namespace nb {

struct ExportScreenState {
    struct Pack {
        int index = 0;  // into catalogue::packs
        QString name;
        QString symbol;       // "circle" (none included), "checkmark.circle.fill" (all), "minus.circle.fill"
        bool accent = false;  // the symbol in the accent colour, else the secondary colour
        QString count;        // "I/T"
        std::vector<bool> scenes;  // the pack's scenes in order: included or not
        bool operator==(const Pack&) const = default;
    };
    enum class Footer { idle, exporting, saved, failed };

    QString selectedCount;  // "125 selected"
    std::vector<Pack> packs;

    int presetIndex = 0;
    int fpsIndex = 0;
    double seconds = 0;
    QString secondsText;  // the duration field when it is not being edited
    QString perSceneCaption;
    int transitionIndex = 0;
    bool transitionsEnabled = true;  // two scenes or more
    double fade = 0;
    QString fadeText;  // "2.0s"

    std::optional<QString> audioSummary;  // a soundtrack is attached
    QString audioLength;                  // "Audio length matches the video (20s)."

    bool edgeFades = true;
    double startFade = 0, endFade = 0;
    QString startFadeText, endFadeText;

    Footer footer = Footer::idle;
    double progress = 0;
    QString percent;  // "49%"
    QString status;
    std::optional<QString> savedFile;  // what "Show in Folder" shows
    bool canExport = true;

    bool operator==(const ExportScreenState&) const = default;
};

class ExportScreenModel : public ui::ScreenModel<ExportScreenState> {
public:
    static inline const QString noAudioText = QStringLiteral("No audio — add a session from the Binaural Generator.");

    explicit ExportScreenModel(ExportModel& model, QObject* parent = nullptr);

    ExportModel& model() const { return model_; }

    // "Single scene — no transitions." or "N scenes · ~X.Xs each, in order."
    static QString perSceneCaption(int scenes, double seconds);

protected:
    ExportScreenState compute() const override;

private:
    ExportModel& model_;
};

}  // namespace nb
