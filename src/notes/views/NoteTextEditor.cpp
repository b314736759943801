/*
 * Edits a note's text in place and reports when the edit should end. Return, Tab and loss of focus
 * all lead to end(), which signals only while open_ is set. end() neither hides the field nor
 * clears the flag; close() does both.
 */
#include "notes/views/NoteTextEditor.h"

#include <QKeyEvent>

namespace nb {

NoteTextEditor::NoteTextEditor(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabChangesFocus(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::transparent);
    colours.setColor(QPalette::Base, QColor::fromRgbF(0, 0, 0, 0.65f));
    colours.setColor(QPalette::Text, Qt::white);
    setPalette(colours);
    document()->setDocumentMargin(2);
    hide();
}

void NoteTextEditor::open(const QString& text, const QFont& font, const QRect& frame) {
    open_ = true;
    setFont(font);
    setPlainText(text);
    setGeometry(frame);
    show();
    raise();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void NoteTextEditor::close() {
    // Cleared before hiding: a focused field that is hidden loses the focus, and the focus-out
    // would otherwise announce an end.
    open_ = false;
    hide();
}

void NoteTextEditor::end() {
    if (open_) emit finished();
}

void NoteTextEditor::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Shift+Return types a line break, which the note keeps; Return alone ends the edit.
        if (event->modifiers() & Qt::ShiftModifier) {
            insertPlainText(QStringLiteral("\n"));
            return;
        }
        end();
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        end();
        return;
    default:
        QPlainTextEdit::keyPressEvent(event);
    }
}

// Qt calls this for Tab before keyPressEvent sees the key. Returning true reports the request as
// handled, so the focus is not moved on.
bool NoteTextEditor::focusNextPrevChild(bool) {
    end();
    return true;
}

void NoteTextEditor::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // A context menu of this field's own takes the focus only for a moment.
    if (event->reason() != Qt::PopupFocusReason) end();
}

}  // namespace nb
