#pragma once
// The studio window as the controller reaches it: made on first use around the studio's view,
// placed, shown on the screen asked for, guarded by the quit guard while exports run, and grown
// to the screen while the frequency library is open.

#include "app/controller/QuitGuard.h"
#include "app/controller/ShellServices.h"
#include "studio/views/StudioWindow.h"

#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <vector>

class QWidget;

namespace nb {

class NotificationHub;

// What the studio window shows and the navigation behind it: the studio router with its sound and
// export models, and the view built on them.
class StudioContent {
public:
    virtual ~StudioContent() = default;
    // The window's content; asked once, when the window is first made.
    virtual QWidget* makeView() = 0;
    virtual StudioScreen current() const = 0;
    // The router's show: nothing when the screen is on top, back to it when it lies deeper, else pushed.
    virtual void navigate(StudioScreen screen) = 0;
    // The router's way to the settings screen with its notes and scene studio open.
    virtual void openNotesStudio() = 0;
    virtual std::vector<RunningExport> runningExports() const = 0;
    // Tells both exports to stop; each deletes its unfinished file.
    virtual void cancelExports() = 0;
    virtual void openLibraryIfClosed() = 0;
    virtual void setIsochronic(bool tempo) = 0;
    virtual void playStopSession() = 0;
};

class StudioHost : public QObject, public StudioService {
    Q_OBJECT
public:
    using Ask = std::function<QuitAnswer(const QuitQuestion&)>;

    // `arguments` are the raw process arguments; `closed` runs when the window closes (the planner
    // drops blank brain dump entries then); `ask` puts the quit question to the user.
    StudioHost(StudioContent& content, NotificationHub& hub, QStringList arguments, std::function<void()> closed,
               Ask ask);
    ~StudioHost() override;

    bool showsSettings() const override;
    void show(StudioScreen screen) override;
    void openNotesStudio() override;
    StudioScreen current() const override { return content_.current(); }
    void navigate(StudioScreen screen) override { content_.navigate(screen); }
    void openLibraryIfClosed() override { content_.openLibraryIfClosed(); }
    void setIsochronic(bool tempo) override { content_.setIsochronic(tempo); }
    void playStopSession() override { content_.playStopSession(); }
    void setContentSize(const QSize& size) override;
    std::vector<QString> runningExports() const override { return guard_.runningLines(); }
    bool confirmDiscardExports(const QString& actionTitle) override { return guard_.confirmDiscard(actionTitle); }

    // The edge tab's buttons: each does nothing while the window was never made.
    void closeWindow();
    void minimizeWindow();
    // With the window up: to the front and maximised (or back). Otherwise the studio opens on the
    // screen it showed last.
    void zoomWindow();

    // The window, null until first shown.
    StudioWindow* window() const { return window_; }

private:
    StudioWindow* ensureWindow();

    StudioContent& content_;
    QStringList arguments_;
    std::function<void()> closed_;
    QuitGuard guard_;
    QPointer<StudioWindow> window_;
};

}  // namespace nb
