// The in-place note editor: Shift+Return types a line break, Return alone ends the edit.
#include "notes/views/NoteTextEditor.h"
#include "support/ScreenRig.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace nb {
namespace {

// Sends synthetic key presses to a shown editor and counts its finished signals, so the text and
// the count together tell a typed line break from the end of an edit.
TEST(NoteTextEditor, ShiftReturnTypesALineBreakAndReturnEnds) {
    QWidget host;
    test::showAt(host);
    NoteTextEditor editor(&host);
    editor.open(QStringLiteral("Buy"), host.font(), QRect(10, 10, 200, 60));
    int finished = 0;
    QObject::connect(&editor, &NoteTextEditor::finished, [&finished] { ++finished; });
    editor.moveCursor(QTextCursor::End);
    // Return and keypad Enter each add one break, so "Buy" is followed by two before "milk".
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) test::pressKey(&editor, key, Qt::ShiftModifier);
    test::typeText(&editor, QStringLiteral("milk"));
    EXPECT_EQ(editor.toPlainText(), "Buy\n\nmilk");
    EXPECT_EQ(finished, 0);
    test::pressKey(&editor, Qt::Key_Return);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(editor.toPlainText(), "Buy\n\nmilk") << "the ending Return types nothing";
}

}  // namespace
}  // namespace nb
