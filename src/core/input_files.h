// Filling the input file queue: single files, folder trees and list files.
#pragma once

#include <string>
#include <vector>

// Called for every file AddInputFile accepts, unless the job is a console run. The desktop sets
// it to append the path as the file list's last row and, while the output-folder box is empty,
// to make the job's input folder (or, without one, the file's folder) the output folder. It may
// run on an import worker thread, so it must carry that work to the user-interface thread in the
// order of the calls.
using InputFileAcceptedHook = void (*)(const std::string& path);
void SetInputFileAcceptedHook(InputFileAcceptedHook hook);

// Accepts a non-empty file with an accepted extension that is not queued yet.
bool AddInputFile(const std::string& path);
bool IsInList(const std::vector<std::string>& list, const std::string& value);
// The file's folder relative to root (ending in '/'), or empty when the folder does not begin
// with root.
std::string GetRelativeSubfolder(const std::string& file, const std::string& root);
// Adds every accepted file of the folder tree; the number accepted.
int AddFolderFiles(const std::string& folder);

// Import workers: the folder tree of the job's input folder, or the list file named by the
// job's current file. Both publish the number of files added by adding it to the result count.
int ImportFolderThread(int argument);
int ImportListThread(int argument);

// Reads the non-empty trimmed lines of list-file text (after its byte-order mark, if any).
// Lines holding a NUL character name nothing and are left out.
std::vector<std::string> ReadInputListLines(const std::string& data);

// The list file format's writing side. A row is written as its exact bytes followed by CR LF,
// after the UTF-8 byte-order mark at the start of the file. A row holding CR or LF cannot be
// written, since it would read back as lines naming other files.
inline constexpr char kInputListMark[] = "\xEF\xBB\xBF";
bool IsExportableRow(const std::string& row);

// The rows the next export writes, taken from the file list before the worker starts (the
// worker never reads a window).
void SetExportRows(std::vector<std::string> rows);
const std::vector<std::string>& ExportRows();

// Export worker: writes the export rows to the list file named by the job's current file,
// through a temporary file that replaces the old list only once every row is on disk. Items
// processed counts the rows visited; the result count grows by the rows the file holds in the
// end (0 when it could not be written). A stop keeps the rows written until then.
int ExportListThread(int argument);
// True when the last export could not create or write its file; the list was then left as it
// was.
bool ExportListFailed();

// The number of line-feed bytes in the file; 0 when it cannot be read.
int CountFileLines(const std::string& path);
