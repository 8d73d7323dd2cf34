// The commands that fill and edit the main window's file list and choose the output folder, and
// the small input chooser window (7) that offers files or a folder.
#pragma once

struct WindowEvent;

void OpenInputChooserWindow();
void HandleInputChooserEvent(const WindowEvent& event);

// The open dialog for input files; true when at least one chosen file was added.
bool SelectInputFiles();
// The folder dialog for an input folder; true when a folder was chosen and imported.
bool SelectInputFolder();
void SelectOutputFolder();

// The Edit commands; the dispatch runs them only while the file list is the active control.
void CopySelectedFiles();
void DeleteSelectedFiles();
void SelectAllFiles();
