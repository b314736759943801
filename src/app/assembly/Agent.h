#pragma once
// The wallpaper agent: the tray program that puts a scene and the notes behind the desktop icons.

namespace nb {

// Creates the application object (unless one exists; it must then have been made with
// Qt::AA_ShareOpenGLContexts set), starts the controller once the event loop runs, and runs the
// loop until the agent quits (status menu, SIGTERM or SIGINT). Returns the loop's exit code.
int runAgent(int argc, char** argv);

}  // namespace nb
