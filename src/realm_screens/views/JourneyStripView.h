#pragma once
// The journey strip (JourneyMapView): the card under the realm menu's header that shows the
// shown quest as a road of stops, one per task, with the traveller's place and the next task; or
// the empty card that invites the user to open the Wizard Gate. It renders a JourneyStripModel.

#include "realm_screens/JourneyStripModel.h"
#include "ui/KeyedRows.h"
#include "ui/Surfaces.h"

#include <QAbstractButton>

#include <memory>

class QLabel;
class QScrollArea;
class QSpacerItem;

namespace nb {

namespace realmMenu {
class PlateButton;
}

namespace journeyStrip {
inline constexpr int roadMinWidth = 262;
inline constexpr int stopSide = 20;
inline constexpr int segmentLength = 8;
inline constexpr int fadeWidth = 22;
}  // namespace journeyStrip

// One stop of the road: the segment leading to it (none for the first) and its circle; the
// circle's 20 × 20 square takes the click. Its look is kept in the "look" property.
class JourneyStopButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit JourneyStopButton(QWidget* parent = nullptr);
    void setStop(const JourneyStop& stop);
    const JourneyStop& stop() const { return stop_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRectF square() const;
    JourneyStop stop_;
};

class JourneyMapView : public ui::Card {
    Q_OBJECT
public:
    explicit JourneyMapView(JourneyStripModel& model, QWidget* parent = nullptr);
    ~JourneyMapView() override;

    JourneyStripModel& model() const { return model_; }
    QScrollArea* road() const { return road_; }

protected:
    void showEvent(QShowEvent*) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRoadCard();
    QWidget* buildEmptyCard();
    void render(const JourneyStripState& st);
    void scrollToCurrentStop();

    JourneyStripModel& model_;
    QWidget* roadCard_ = nullptr;
    QWidget* emptyCard_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* counts_ = nullptr;
    QScrollArea* road_ = nullptr;
    QWidget* stopsRow_ = nullptr;
    QSpacerItem* leading_ = nullptr;
    QSpacerItem* trailing_ = nullptr;
    QWidget* fade_ = nullptr;
    QLabel* place_ = nullptr;
    realmMenu::PlateButton* next_ = nullptr;
    std::unique_ptr<ui::KeyedRows<JourneyStop, JourneyStopButton, int>> stops_;
};

}  // namespace nb
