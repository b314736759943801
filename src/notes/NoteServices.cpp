#include "notes/NoteServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace nb {

namespace {

class SystemClipboard : public Clipboard {
public:
    std::optional<QString> plainText() const override {
        // Without a GUI application (command-line modes) there is no clipboard to read.
        if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return std::nullopt;
        QClipboard* clipboard = QGuiApplication::clipboard();
        if (!clipboard || !clipboard->mimeData() || !clipboard->mimeData()->hasText()) return std::nullopt;
        return clipboard->text(QClipboard::Clipboard);
    }
};

}  // namespace

Clipboard& Clipboard::system() {
    static SystemClipboard clipboard;
    return clipboard;
}

}  // namespace nb
