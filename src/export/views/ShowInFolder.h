#pragma once
// Shows a written file in the file manager: the freedesktop FileManager1 ShowItems call on the
// session bus (the file manager opens its folder with the file selected), else the folder itself
// through the desktop's URL handler. The file itself is never opened or run.

#include <QString>

namespace nb {

void showInFolder(const QString& file);

}  // namespace nb
