#pragma once
// Popovers and the sheet: panels that float over a screen.
//
// PopoverFrame is the panel itself (a rounded raised frame around a column, optionally of a fixed
// width); Popover shows one in a popup window hanging from an anchor widget and says when it
// closes, by any means (a click outside, Esc, close()), so a screen can clear the id that keeps
// it open. HoverPopover shows its popover while the pointer rests on the anchor and hides it as
// soon as the pointer leaves. Sheet covers a window with a dimmed layer and a card at its top.

#include "ui/Surfaces.h"

#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace nb::ui {

class PopoverFrame : public QWidget {
    Q_OBJECT
public:
    // width 0: as wide as the content needs.
    explicit PopoverFrame(int width = 0, int padding = metric::cardPadding, int spacing = metric::cardSpacing,
                          QWidget* parent = nullptr);
    QVBoxLayout* column() const { return column_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QVBoxLayout* column_;
};

class Popover : public QWidget {
    Q_OBJECT
public:
    explicit Popover(int width = 0, QWidget* parent = nullptr);
    QVBoxLayout* column() const { return frame_->column(); }
    PopoverFrame* frame() const { return frame_; }

    // Which edge of the anchor the popover hangs from.
    enum class Edge { bottom, top };

    // Shows the popover below the anchor, centred on it, kept on the anchor's screen.
    void openBelow(QWidget* anchor);
    // The same above the anchor, its lower edge at the anchor's top (below it where there is no room).
    void openAbove(QWidget* anchor);
    void openAt(QWidget* anchor, Edge edge);
    bool isOpen() const { return isVisible(); }

signals:
    // The popover closed, by whatever means.
    void closed();

protected:
    Popover(int width, Qt::WindowFlags flags, QWidget* parent);
    void hideEvent(QHideEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    PopoverFrame* frame_;
};

class HoverPopover : public Popover {
    Q_OBJECT
public:
    HoverPopover(QWidget* anchor, int width = 0, Edge edge = Edge::bottom);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> anchor_;
    Edge edge_;
};

class Sheet : public QWidget {
    Q_OBJECT
public:
    // A sheet over host (usually a window), its card width wide.
    Sheet(QWidget* host, int width);
    QVBoxLayout* column() const { return card_->column(); }
    Card* card() const { return card_; }

    void open();
    void close();
    bool isOpen() const { return isVisible(); }

signals:
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void hideEvent(QHideEvent*) override;

private:
    void fitHost();
    Card* card_;
};

}  // namespace nb::ui
