// Importing input files from a list file, exporting the file list to one, and the small
// progress windows under which these and the folder import run their workers.
#pragma once

#include "app/window_numbers.h"

// File > Import Input Files: true when a list import ran.
bool ImportInputFiles();
// File > Export Input Files: true when an export ran.
bool ExportInputFiles();

// The progress windows: each starts its worker, shows how far it got, asks before stopping it,
// writes the end text into the main window's status bar and stays 700 ms after the end. The
// caller sets the job's input folder (folder import) or current file (list import and export)
// and resets the result count first.
void ImportFolderProgress();
void ImportListProgress();
void ExportListProgress();

// Yes/no questions titled "Warning"; true for Yes.
bool AskBreakImport();
bool AskBreakListImport();
bool AskBreakExport();
bool AskOverwriteFile();
