#include "ui/Binder.h"

#include <QTextCursor>

#include <algorithm>

namespace nb::ui {
namespace {

// Set while show() fills a plain-text editor, whose textChanged cannot tell the user from us.
const char* const settingProperty = "nbSettingText";

}  // namespace

void show(QLineEdit* edit, const QString& text) {
    if (edit->text() == text) return;
    // setText never fires textEdited; keep the cursor where it was, as far as the new text allows.
    const int cursor = std::min(edit->cursorPosition(), int(text.size()));
    edit->setText(text);
    if (edit->hasFocus()) edit->setCursorPosition(cursor);
}

void show(QPlainTextEdit* edit, const QString& text) {
    if (edit->toPlainText() == text) return;
    const int cursor = std::min(edit->textCursor().position(), int(text.size()));
    edit->setProperty(settingProperty, true);
    edit->setPlainText(text);
    edit->setProperty(settingProperty, false);
    QTextCursor c = edit->textCursor();
    c.setPosition(cursor);
    edit->setTextCursor(c);
}

void show(QAbstractButton* button, bool checked) {
    // setChecked fires toggled but never clicked, the user-edit signal.
    if (button->isChecked() != checked) button->setChecked(checked);
}

void onUserEdit(QLineEdit* edit, std::function<void(const QString&)> write) {
    QObject::connect(edit, &QLineEdit::textEdited, edit, std::move(write));
}

void onUserEdit(QPlainTextEdit* edit, std::function<void(const QString&)> write) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, write = std::move(write)] {
        if (!edit->property(settingProperty).toBool()) write(edit->toPlainText());
    });
}

void onUserEdit(QAbstractButton* button, std::function<void(bool)> write) {
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(write));
}

}  // namespace nb::ui
