#include "core/input_files.h"

#include <atomic>
#include <cstring>
#include <memory>

#include "core/conversion_job.h"
#include "core/input_file_map.h"
#include "core/input_formats.h"
#include "core/progress_state.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "platform/text.h"

namespace {

InputFileAcceptedHook gAcceptedHook = nullptr;
std::vector<std::string> gExportRows;
std::atomic<bool> gExportFailed{false};

// The folders of the current walk, outermost first, so that a symbolic link back into one of
// them is not followed round and round.
using WalkPath = std::vector<FileIdentity>;

bool OnWalkPath(const WalkPath& walk, const FileIdentity& id) {
  for (const FileIdentity& f : walk) {
    if (f == id) return true;
  }
  return false;
}

int AddFolderFilesOnWalk(const std::string& folder, WalkPath& walk) {
  FileIdentity id;
  if (!GetFileIdentity(folder, &id) || OnWalkPath(walk, id)) return 0;
  std::vector<FolderEntry> entries;
  if (!ListFolder(folder, &entries)) return 0;
  walk.push_back(id);
  int count = 0;
  for (const FolderEntry& entry : entries) {
    if (entry.isFolder) {
      count += AddFolderFilesOnWalk(folder + entry.name + "/", walk);
    } else if (AddInputFile(folder + entry.name)) {
      ++count;
    }
  }
  walk.pop_back();
  return count;
}

void PublishItemsProcessed(int32_t processed) {
  ProgressLockGuard guard;
  gProgress.itemsProcessed = processed;
}

void PublishAdded(int32_t added) {
  ProgressLockGuard guard;
  gProgress.resultCount += added;
}

bool SkipByteOrderMark(const std::string& data, size_t* pos) {
  static const char* const kMarks[] = {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"};
  static const char kUtf32BigEndian[] = {0, 0, '\xFE', '\xFF'};
  *pos = 0;
  if (data.compare(0, 4, std::string(kUtf32BigEndian, 4)) == 0) {
    *pos = 4;
    return true;
  }
  for (const char* mark : kMarks) {
    size_t n = strlen(mark);
    if (data.compare(0, n, mark) == 0) {
      *pos = n;
      return true;
    }
  }
  return false;
}

// A line holding a NUL names nothing: the path would otherwise end at the NUL and could name
// "/" or another unintended folder.
bool NamesSomething(const std::string& line) {
  return !line.empty() && line.find('\0') == std::string::npos && PathExists(line);
}

}  // namespace

void SetInputFileAcceptedHook(InputFileAcceptedHook hook) { gAcceptedHook = hook; }

bool IsInList(const std::vector<std::string>& list, const std::string& value) {
  for (const std::string& element : list) {
    if (element == value) return true;
  }
  return false;
}

std::string GetRelativeSubfolder(const std::string& file, const std::string& root) {
  if (file.empty() || root.empty()) return std::string();
  std::string folder = FolderPart(file);
  std::string base = WithTrailingSlash(root);
  // Only a root at the start counts: the same text deeper in the path (/in/ inside /data/in/x/)
  // is a different folder.
  if (folder.compare(0, base.size(), base) != 0) return std::string();
  return folder.substr(base.size());
}

bool AddInputFile(const std::string& path) {
  if (GetFileSize(path) == 0) return false;
  // A name without an extension is never an accepted format, even if the list holds an empty
  // element because nothing matched.
  const std::string extension = ToLowerText(ExtensionAfterLastDot(path));
  if (extension.empty() || !IsInList(AcceptedInputExtensions, extension)) return false;
  if (InputFileMap.Contains(path)) return false;
  InputFileEntry entry;
  entry.added = 1;
  entry.relativeSubfolder = GetRelativeSubfolder(path, gJob.inputFolder);
  InputFileMap.Insert(path, std::move(entry));
  if (!gJob.consoleRun && gAcceptedHook) gAcceptedHook(path);
  return true;
}

int AddFolderFiles(const std::string& folder) {
  WalkPath walk;
  return AddFolderFilesOnWalk(WithTrailingSlash(folder), walk);
}

int ImportFolderThread(int) {
  int32_t processed = 0;
  int32_t added = 0;
  const std::string root = WithTrailingSlash(gJob.inputFolder);
  std::vector<FolderEntry> entries;
  WalkPath walk;
  FileIdentity rootId;
  if (ListFolder(root, &entries) && GetFileIdentity(root, &rootId)) {
    walk.push_back(rootId);
    for (const FolderEntry& entry : entries) {
      if (!PassWorkerGate()) break;
      PublishItemsProcessed(++processed);
      if (entry.isFolder) {
        added += AddFolderFilesOnWalk(root + entry.name + "/", walk);
      } else if (AddInputFile(root + entry.name)) {
        ++added;
      }
    }
  }
  PublishAdded(added);
  return 0;
}

std::vector<std::string> ReadInputListLines(const std::string& data) {
  std::vector<std::string> lines;
  size_t pos = 0;
  SkipByteOrderMark(data, &pos);
  while (pos < data.size()) {
    size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = data.size();
    std::string line = TrimBlanks(std::string_view(data).substr(pos, end - pos));
    if (!line.empty() && line.find('\0') == std::string::npos) lines.push_back(std::move(line));
    pos = end;
    if (pos < data.size()) {
      bool crlf = data[pos] == '\r' && pos + 1 < data.size() && data[pos + 1] == '\n';
      pos += crlf ? 2 : 1;
    }
  }
  return lines;
}

int ImportListThread(int) {
  int32_t processed = 0;
  int32_t added = 0;
  std::string data;
  if (ReadWholeFile(gJob.currentFile, &data)) {
    for (std::string& line : ReadInputListLines(data)) {
      if (!PassWorkerGate()) break;
      if (!NamesSomething(line)) continue;
      PublishItemsProcessed(++processed);
      if (IsFolder(line)) {
        added += AddFolderFiles(WithTrailingSlash(line));
      } else if (AddInputFile(line)) {
        ++added;
      }
    }
  }
  PublishAdded(added);
  return 0;
}

bool IsExportableRow(const std::string& row) {
  return row.find_first_of("\r\n") == std::string::npos;
}

void SetExportRows(std::vector<std::string> rows) { gExportRows = std::move(rows); }
const std::vector<std::string>& ExportRows() { return gExportRows; }

bool ExportListFailed() { return gExportFailed.load(); }

int ExportListThread(int) {
  const size_t count = gExportRows.size();
  size_t i = 0;
  int32_t written = 0;
  AtomicFileWriter file;
  bool ok = BeginAtomicFile(&file, gJob.currentFile, NewFileAccess::Ordinary);
  if (ok) ok = WriteAtomicFile(&file, kInputListMark);
  while (ok && i < count && PassWorkerGate()) {
    const std::string& row = gExportRows[i];
    {
      ProgressLockGuard guard;
      gProgress.itemsProcessed = static_cast<int32_t>(i + 1);
    }
    ++i;
    if (!IsExportableRow(row)) continue;
    ok = WriteAtomicFile(&file, row) && WriteAtomicFile(&file, "\r\n");
    if (ok) ++written;
  }
  if (ok) {
    ok = CommitAtomicFile(&file);
  } else {
    AbandonAtomicFile(&file);
  }
  // Rows buffered in a file that never replaced the list were not saved.
  if (!ok) written = 0;
  gExportFailed.store(!ok);
  PublishAdded(written);
  return 0;
}

int CountFileLines(const std::string& path) {
  ReadableFile file;
  if (!OpenReadableFile(path, &file)) return 0;
  constexpr size_t kBlock = 64 * 1024;
  constexpr size_t kStep = 32;
  // Room behind a full block for the padding of a short one.
  std::unique_ptr<unsigned char[]> storage(new unsigned char[kBlock + 48]);
  unsigned char* buffer = storage.get();
  int count = 0;
  for (uint64_t offset = 0;; offset += kBlock) {
    const size_t n = ReadFileAt(file, offset, buffer, kBlock);
    if (n == 0) break;
    // The tail of a short block is padded with bytes that are never a line feed, so the scan
    // can go on in whole steps.
    const size_t scanned = (n + kStep - 1) / kStep * kStep;
    memset(buffer + n, 0xFF, scanned - n);
    for (size_t at = 0; at < scanned; at += kStep) {
      // A fixed-length inner loop the compiler turns into vector compares.
      unsigned found = 0;
      for (size_t j = 0; j < kStep; ++j) found += buffer[at + j] == '\n';
      count += static_cast<int>(found);
    }
  }
  return count;
}
