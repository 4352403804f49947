// Where the program keeps its folders ("Templates", "Emulator", "Temp") and
// its settings file. One function decides it, so an install layout changes
// only this.
#pragma once

#include <QString>

// The program's own folder, with a trailing "/". The environment variable
// VARNELO_APPDIR, when set and not empty, names another folder (tests and
// the screenshot script use it to keep their files apart).
QString appDirectory();
