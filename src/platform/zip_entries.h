// Reading entries of ZIP archives (the theme archives) without trusting what they declare:
// sizes are whatever the entry really delivers, each read is capped by the caller, and entries
// are handed over in memory only, never written to disk.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// A plain entry name is not empty and holds neither "/" nor "..", so it cannot name anything
// outside the archive's top level.
bool IsPlainEntryName(std::string_view name);

// How many bytes of the named entry to read; 0 skips it.
using ZipEntryFilter = std::function<size_t(const std::string& name)>;
// How far an entry could be read. An entry longer than the cap is one the caller refuses to hold;
// a damaged one is there but its data cannot be had, which callers treat like data that does not
// decode.
enum class ZipEntryRead { Whole, TooLarge, Damaged };
// One read entry: at most the cap's bytes of it (TooLarge: the first cap bytes; Damaged: what
// came before the damage, perhaps nothing).
using ZipEntrySink = std::function<void(const std::string& name, std::string data, ZipEntryRead read)>;

// Walks the regular-file entries with plain names of the ZIP archive at path, in archive order,
// and hands each one that the filter asks for, and that delivers at least one byte or is
// damaged, to the sink.
// False when path is not a non-empty regular file or cannot be read as a ZIP archive; entries
// already handed over stay valid when the archive turns out damaged further on.
bool ReadZipEntries(const std::string& path, const ZipEntryFilter& filter, const ZipEntrySink& sink);
