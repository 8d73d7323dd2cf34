// The main window: file list, output folder and format boxes, Convert button, menus, toolbars and
// status bar; its layout, the start of the desktop face and the reset of the file list.
#pragma once

#include "app/main_layout.h"

// Creates window 0 with everything in it, hidden. False when the window could not be opened
// (nothing else is created then).
bool OpenMainWindow();
// Binds the layout, fills the boxes, starts a new file list, shows the window and, unless the
// screenshot mode runs, the scheduled update check.
void StartMainWindow();

// Shows a window of its own over the main window and disables the main window until it closes.
// The window is shown first: it is not a Qt child of the main window, so it stays usable either
// way, but the order keeps the focus hand-over in one direction.
void ShowOverMainWindow(int window);
// Closes that window, enables the main window again and hands it the keyboard.
void CloseOverMainWindow(int window);

// (Re)builds menu 0 and the file list's popup menu 1.
void CreateMainMenu();
// (Re)builds the main toolbar 0 at the icon size of "UI Size".
void CreateMainToolbar();
// (Re)builds the one-button toolbars 2 and 3 beside the boxes.
void CreateComboToolbars();
// The size-event handler of window 0.
void LayoutMainWindow();
// After the Preferences stored a changed theme or icon size: rebuilds what shows pictures.
void ApplyInterfaceChanges();
// File > New: an empty file list and input queue, no output folder, "Ready".
void NewFileList();
// Fills an output-format box with the 23 formats (with their descriptions or without) and
// selects the stored "Format", or the first format when it names none.
void FillOutputFormatCombo(int control, bool withDescriptions);
// The current theme pictures onto the Convert button and the items of both boxes.
void ApplyMainImages();
// Refills the output-folder box from "Recent Out Folders"; an empty list leaves the box as it is.
void FillOutputFolders();
// Shows the output-folder box as a start with no recent folders does (one empty item), for a list
// that was emptied.
void ForgetOutputFolders();

// Rows for the files AddInputFile accepted (on any thread) since the last drain, in order of
// acceptance; the first one while the output-folder box is empty also sets the output folder.
// Runs by itself whenever the window system runs; a loop that waited for an import worker calls it
// (or DrainPostedWork) after the worker ended and before it shows the result.
void DrainAcceptedInputFiles();

// The measured heights the layout works with.
MainWindowMetrics MainMetrics();
