#pragma once
// The in-place editor of a note's text: a plain-text field laid over the note's label, with the
// note's font, white on a dark background. Return, Enter and Tab end the edit, and so does losing
// the focus; each end is announced once by `finished`, and the owner saves what the field holds.
// Shift+Return types a line break; line breaks already in the text (or pasted into it) stay. Escape is left to the overlay beneath.

#include <QPlainTextEdit>

namespace nb {

class NoteTextEditor : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit NoteTextEditor(QWidget* parent = nullptr);

    // Shows the text over `frame` (parent coordinates) in `font`, all of it selected, focused.
    void open(const QString& text, const QFont& font, const QRect& frame);
    // Hides the field without announcing an end.
    void close();
    bool isOpen() const { return open_; }

signals:
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void end();

    bool open_ = false;
};

}  // namespace nb
