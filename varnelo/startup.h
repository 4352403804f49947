// The program's windows: created once at start-up in their order and kept
// until the program ends.
#pragma once

class TForm1;

// Creates the eight windows in their order: the main window (which takes the
// toolkit handle, prepares the folders and reads the settings file), the
// database source dialog, the about box, the WML settings dialog, the publish
// and retrieve dialogs, the announcement window and the proxy dialog. Returns
// the main window; the others belong to it.
TForm1 *CreateApplicationWindows();

// Ends the program's windows: the main window's ending frees the toolkit
// handle and writes the settings file; the other windows go with it.
void DestroyApplicationWindows();
