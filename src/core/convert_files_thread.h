// The conversion worker: converts every queued file with ConvertImageFile.
#pragma once

int ConvertFilesThread(int argument);
// Creates the job's relative subfolder below the output folder when it is not there yet.
int EnsureOutputSubfolder();
int CreateOutputSubfolders();
