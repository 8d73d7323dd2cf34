// Files and folders: the small set of services the core and the faces need. Paths are UTF-8 with
// '/' as separator; folder paths end with '/'.
#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// Size in bytes; -1 when the path names nothing (or cannot be read), -2 for a folder. Symbolic
// links are followed.
int64_t GetFileSize(const std::string& path);
bool PathExists(const std::string& path);
bool IsFolder(const std::string& path);
// True only for an existing non-folder (a regular file, a device...).
bool IsFile(const std::string& path);

struct FolderEntry {
  std::string name;       // without folder, without a trailing '/'
  bool isFolder = false;  // symbolic links are followed, so a link to a folder is a folder
};

// Every entry of the folder except "." and "..", sorted by name in byte order so that a listing
// is the same on every machine. False when the folder cannot be listed (entries is then empty).
bool ListFolder(const std::string& folder, std::vector<FolderEntry>* entries);

// One folder level; true when it was made or already is a folder.
bool MakeFolder(const std::string& path);

// Device and inode: two paths name one file exactly when their identities are equal.
struct FileIdentity {
  uint64_t device = 0;
  uint64_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
bool GetFileIdentity(const std::string& path, FileIdentity* identity);
// False when either path names nothing.
bool IsSameFile(const std::string& a, const std::string& b);

// A modification time as the file system stores it (seconds since the epoch, UTC).
struct FileTime {
  int64_t seconds = 0;
  int32_t nanoseconds = 0;
  bool operator==(const FileTime&) const = default;
};
bool GetModificationTime(const std::string& path, FileTime* time);
// Sets the modification time only; the access time is left as it is.
bool SetModificationTime(const std::string& path, const FileTime& time);

// File times convert to and from DateValues with DateValueToEpochSeconds and
// EpochSecondsToDateValue of platform/clock.h.

// Replaces an existing target in one step.
bool RenamePath(const std::string& from, const std::string& to);
bool RemoveFile(const std::string& path);

// Whether a finished file may be renamed over path: nothing is there yet, or a regular file this
// user may write. A rename would otherwise get round a read-only file, or put a file where a
// folder or device was.
bool MayReplaceFile(const std::string& path);
// Renames the finished file over target when MayReplaceFile allows it; otherwise, or when the
// rename fails, the finished file is removed and the target is left as it was.
bool MoveIntoPlace(const std::string& finished, const std::string& target);

// A file written through a stdio stream (so libraries that take a FILE* can write it too), with
// every write, the flush and the close checked. A short write sets failed, and so does the
// stream's error flag, which a library writing straight to the stream may ignore; a file that
// failed once stays failed.
struct OutputFile {
  FILE* stream = nullptr;
  bool failed = false;

  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();  // closes a file still open, unchecked: its content does not count
};
// Creates or truncates path, open for writing and for reading back what was written.
bool OpenOutputFile(const std::string& path, OutputFile* file);
bool WriteOutputFile(OutputFile* file, const void* data, size_t size);
// The stdio calls for libraries that write through procedures of their own: each returns what
// fwrite, fseek and ftell return, and a short write or failed seek marks the file failed.
size_t WriteOutputItems(OutputFile* file, const void* data, size_t size, size_t count);
int SeekOutputFile(OutputFile* file, long offset, int origin);
long TellOutputFile(OutputFile* file);
// Flushes and closes the file; true only when nothing failed from the open to the close.
bool CloseOutputFile(OutputFile* file);

// Whole-file reading and writing (the write creates or truncates). Reads take regular files
// only: a named pipe would block for ever and a device such as /dev/zero never ends.
bool ReadWholeFile(const std::string& path, std::string* data);

// A regular file opened for reading pieces of it by position, so a caller never allocates from
// a size the file merely claims. Closed when it goes away.
struct ReadableFile {
  int fd = -1;
  uint64_t size = 0;

  ReadableFile() = default;
  ReadableFile(const ReadableFile&) = delete;
  ReadableFile& operator=(const ReadableFile&) = delete;
  ~ReadableFile();
};
bool OpenReadableFile(const std::string& path, ReadableFile* file);
// Up to length bytes at offset; the number read (short at the end of the file or on an error).
size_t ReadFileAt(const ReadableFile& file, uint64_t offset, void* out, size_t length);
bool WriteWholeFile(const std::string& path, const std::string& data);
// How a target that does not exist yet is created: private to the user, or with the ordinary
// mode of a new file (0666 less the umask).
enum class NewFileAccess { Private, Ordinary };

// Writes data to a new file in the target's folder, flushes it to the disk and renames it over
// the target, so the target holds either its old content or all of the new one. On failure the
// temporary file is removed and the target is left as it was; an existing target this user may
// not write is left alone, as an in-place write would be refused. A target that does not exist
// yet is created with the given access.
bool ReplaceFileAtomically(const std::string& path, const std::string& data,
                           NewFileAccess access = NewFileAccess::Private);

// The same replacement written piece by piece: Begin makes the temporary file, Write appends
// (buffered; false once any write has failed), Commit flushes, syncs and renames it over the
// target, Abandon removes it and leaves the target as it was. A target that does not exist yet
// is created with the given access.
struct AtomicFileWriter {
  int fd = -1;
  bool failed = false;
  std::string path;    // the real target, links resolved
  std::string folder;  // the target's folder, synced after the rename
  std::string temp;
  std::string buffer;
};
bool BeginAtomicFile(AtomicFileWriter* writer, const std::string& path, NewFileAccess access);
bool WriteAtomicFile(AtomicFileWriter* writer, std::string_view data);
bool CommitAtomicFile(AtomicFileWriter* writer);
void AbandonAtomicFile(AtomicFileWriter* writer);

// The process's current working directory, ending with '/'; "./" when it cannot be named (it
// was removed, or lies beyond the user's reach), so a relative path never turns into "/".
std::string GetWorkingFolder();

// Everything up to and including the last '/', or empty.
std::string FolderPart(const std::string& path);
// Everything after the last '/'.
std::string FilePart(const std::string& path);
// The folder with a '/' at its end; an empty one stays empty.
std::string WithTrailingSlash(std::string folder);
