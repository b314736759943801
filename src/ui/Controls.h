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

namespace nb::ui {

// A switch-style toggle with an optional label at its right.
class Switch : public QAbstractButton {
    Q_OBJECT
public:
    enum class Size { Regular, Mini };
    explicit Switch(const QString& label = {}, Size size = Size::Regular, QWidget* parent = nullptr);
    void setAccent(const QColor& accent);
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    QSize track() const;
    QString label_;
    Size size_;
    QColor accent_ = palette::accent;
};

// The gold check box: "checkmark.square.fill" in gold when on, "square" in white at 35 % when off,
// then its label; the whole row is the click target.
class GoldCheck : public QAbstractButton {
    Q_OBJECT
public:
    explicit GoldCheck(const QString& label = {}, QWidget* parent = nullptr);
    QString label() const { return label_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

private:
    void showSymbol();
    QString label_;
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
    QString title(int index) const { return segments_.at(std::size_t(index)).title; }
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

}  // namespace nb::ui
