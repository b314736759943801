#pragma once
// Draws a gate screen that is one column of rows (the intro, the campaign status, binding a list,
// the reading, the summary and shelf) with the gate's style kit, and keeps it in step with the
// screen's rows by identity: a row that stays is the same widget.

#include "realm_gate/GateRows.h"
#include "ui/KeyedRows.h"
#include "ui/ScreenModel.h"

#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <map>

namespace nb::gate {

class GateColumnView : public QWidget {
    Q_OBJECT
public:
    // `makePicker` builds the character picker where a screen shows one.
    GateColumnView(const ui::ScreenModel<GateRows>& screen, int spacing, std::function<QWidget*()> makePicker = {},
                   QWidget* parent = nullptr);

private:
    struct Keyed {
        QString id;
        GateRow row;
    };
    void apply(const GateRows& rows);
    QWidget* make(const GateRow& row, const QString& id);
    QWidget* makeShelfRow(const GateRow& row, const QString& id);
    void act(const QString& id) const;

    std::function<QWidget*()> makePicker_;
    ui::KeyedRows<Keyed, QWidget, QString> rows_;
    std::map<QString, std::function<void()>> actions_;
};

}  // namespace nb::gate
