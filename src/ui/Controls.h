#pragma once
// The kit's controls: the switch, the gold check box, the slider and the segmented picker.
//
// The switch and the check box are checkable buttons: setChecked() is quiet for the user-edit
// signal clicked(bool). The slider and the picker follow the binder's shape: value(), a quiet
// setValue(), and edited(value) only for the user's own input.

#include "ui/Theme.h"

#include <QAbstractButton>
#include <QWidget>

#include <vector>

class QKeyEvent;

namespace nb::ui {

// A checkable button drawn as an indicator and an optional label at its right; the whole row is
// the click target. The switch and the gold check box are its two looks.
class LabelledToggle : public QAbstractButton {
    Q_OBJECT
public:
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    LabelledToggle(const QString& label, const TextStyle& style, QWidget* parent);
    virtual QSize indicatorSize() const = 0;
    virtual void paintIndicator(QPainter& painter, const QRectF& box) = 0;
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QString label_;  // kept apart from QAbstractButton's text, which would read '&' as a shortcut
};

// A switch-style toggle.
class Switch : public LabelledToggle {
    Q_OBJECT
public:
    enum class Size { Regular, Mini };
    explicit Switch(const QString& label = {}, Size size = Size::Regular, QWidget* parent = nullptr);
    void setAccent(const QColor& accent);

protected:
    QSize indicatorSize() const override;
    void paintIndicator(QPainter& painter, const QRectF& box) override;

private:
    Size size_;
    QColor accent_ = palette::accent;
};

// The gold check box: "checkmark.square.fill" in gold when on, "square" in white at 35 % when off.
class GoldCheck : public LabelledToggle {
    Q_OBJECT
public:
    explicit GoldCheck(const QString& label = {}, QWidget* parent = nullptr);

protected:
    QSize indicatorSize() const override;
    void paintIndicator(QPainter& painter, const QRectF& box) override;

private:
    void showSymbol();
};

// A horizontal slider over a range of doubles, in steps.
class Slider : public QWidget {
    Q_OBJECT
public:
    Slider(double minimum, double maximum, double step = 0, QWidget* parent = nullptr);
    double value() const { return value_; }
    // Clamped to the range and rounded to the step; quiet.
    void setValue(double value);
    void setAccent(const QColor& accent);
    QSize sizeHint() const override { return {160, 20}; }

signals:
    void edited(double value);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    double fit(double value) const;
    double valueAt(double x) const;
    void userSet(double value);
    QRectF groove() const;

    double minimum_, maximum_, step_;
    double value_;
    QColor accent_ = palette::accent;
};

// One choice among a few segments, each a title with an optional symbol.
class SegmentedPicker : public QWidget {
    Q_OBJECT
public:
    struct Segment {
        QString title;
        QString symbol;
    };
    explicit SegmentedPicker(std::vector<Segment> segments, QWidget* parent = nullptr);
    int value() const { return value_; }
    // Quiet; an index outside the segments selects none.
    void setValue(int index);
    int count() const { return int(segments_.size()); }
    QSize sizeHint() const override;

signals:
    void edited(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QRectF segmentRect(int index) const;
    void userPick(int index);

    std::vector<Segment> segments_;
    int value_ = 0;
};

// Return and Enter, the keys of a screen's default button.
bool isReturnKey(const QKeyEvent& event);
// Whether the widget takes the keys typed into it, Return included: a screen's default button
// does not act on a Return typed there.
bool isTextField(const QWidget* widget);

}  // namespace nb::ui
