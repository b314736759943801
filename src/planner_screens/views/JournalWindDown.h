#pragma once
// The Journal tab's wind-down block, at the foot of the night page: its title and description,
// then the create button with the voice line, the progress of a render, or the finished
// narration with its three buttons (to the generator, save, start over).

#include "planner_screens/JournalTabModel.h"

#include <QWidget>

class QLabel;
class QProgressBar;

namespace nb {
namespace ui {
class Chip;
}

class JournalWindDownView : public QWidget {
    Q_OBJECT
public:
    explicit JournalWindDownView(JournalTabModel& model, QWidget* parent = nullptr);
    void update(const WindDownBlock& block);

private:
    QWidget* makeIdle();
    QWidget* makeGenerating();
    QWidget* makeReady();
    // The save panel, modal: WAV or MPEG-4 audio, opening in the Music folder.
    std::optional<QString> chooseFile(const QString& suggestedName);

    JournalTabModel& model_;

    QWidget* idle_ = nullptr;
    QLabel* idleStatus_ = nullptr;
    QLabel* voiceName_ = nullptr;  // "Voice: …"
    QWidget* voiceHint_ = nullptr;
    QLabel* voiceHintText_ = nullptr;

    QWidget* generating_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* progressStatus_ = nullptr;

    QWidget* ready_ = nullptr;
    QLabel* readyLine_ = nullptr;
    QLabel* visualizes_ = nullptr;
    ui::Chip* save_ = nullptr;
    QLabel* saveFailed_ = nullptr;
};

}  // namespace nb
