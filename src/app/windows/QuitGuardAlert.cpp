#include "app/windows/QuitGuardAlert.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace nb {
namespace {
const char* const discardProperty = "discardsExports";
// How often an open alert reads the exports' progress again.
constexpr int progressInterval = 250;  // ms

// Keeps the alert's percentages with the exports, which run on while it is open.
void followProgress(QMessageBox* alert, std::function<QString()> informativeNow) {
    if (!informativeNow) return;
    auto* timer = new QTimer(alert);
    timer->setInterval(progressInterval);
    QObject::connect(timer, &QTimer::timeout, alert, [alert, informativeNow = std::move(informativeNow)] {
        const QString text = informativeNow();
        if (!text.isEmpty() && text != alert->informativeText()) alert->setInformativeText(text);
    });
    timer->start();
}
}  // namespace

std::unique_ptr<QMessageBox> makeQuitAlert(const QuitQuestion& question) {
    auto alert = std::make_unique<QMessageBox>();
    alert->setObjectName(QStringLiteral("quitGuard"));
    alert->setIcon(QMessageBox::Warning);
    alert->setWindowTitle(QStringLiteral("Nimbrelune"));
    alert->setTextFormat(Qt::PlainText);
    alert->setText(question.message);
    alert->setInformativeText(question.informative);
    followProgress(alert.get(), question.informativeNow);
    // A button reads "&" as the mark of its shortcut key: the titles are shown as written.
    auto asWritten = [](QString title) { return title.replace(QLatin1Char('&'), QStringLiteral("&&")); };
    QPushButton* keep = alert->addButton(asWritten(question.keepTitle), QMessageBox::RejectRole);
    QPushButton* discard = alert->addButton(asWritten(question.discardTitle), QMessageBox::DestructiveRole);
    keep->setObjectName(QStringLiteral("keepExporting"));
    discard->setObjectName(QStringLiteral("discard"));
    discard->setProperty(discardProperty, true);
    alert->setDefaultButton(keep);
    alert->setEscapeButton(keep);  // Escape and the window's close button keep exporting
    return alert;
}

QuitAnswer quitAnswer(const QAbstractButton* clicked) {
    return clicked && clicked->property(discardProperty).toBool() ? QuitAnswer::discard : QuitAnswer::keepExporting;
}

QuitAnswer askQuitQuestion(const QuitQuestion& question) {
    std::unique_ptr<QMessageBox> alert = makeQuitAlert(question);
    alert->setWindowModality(Qt::ApplicationModal);
    alert->raise();
    alert->activateWindow();
    alert->exec();
    return quitAnswer(alert->clickedButton());
}

}  // namespace nb
