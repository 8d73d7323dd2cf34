// The queue of input files of the next run: keyed by full path, each path once, iterated in the
// order the files were added.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>

struct InputFileEntry {
  int32_t added = 0;              // 1 for a stored entry; 0 counts as absent
  std::string relativeSubfolder;  // below the job's input folder, ends with '/' when not empty
};

class InputFileMapType {
 public:
  InputFileMapType() = default;
  // The index points into the items; a copy would point into the original.
  InputFileMapType(const InputFileMapType&) = delete;
  InputFileMapType& operator=(const InputFileMapType&) = delete;

  struct Item {
    std::string path;
    InputFileEntry entry;
  };

  bool Contains(const std::string& path) const;
  // Stores a new entry; false when the path is present already.
  bool Insert(const std::string& path, InputFileEntry entry);
  bool Remove(const std::string& path);
  void Clear();
  size_t Size() const { return index_.size(); }
  bool Empty() const { return index_.empty(); }
  const InputFileEntry* Find(const std::string& path) const;

  // Every slot in insertion order, removed ones included (their added flag is 0): lets a walk
  // keep its place by index.
  const std::deque<Item>& Items() const { return items_; }

  // Walks the entries in insertion order; removed ones are skipped.
  template <typename F>
  void ForEach(F&& f) const {
    for (const Item& item : items_) {
      if (item.entry.added != 0) f(item.path, item.entry);
    }
  }

 private:
  void Reindex();

  // A deque never moves its elements when it grows, so the index can key on views of the paths
  // it holds instead of a second copy of every path.
  std::deque<Item> items_;
  std::unordered_map<std::string_view, size_t> index_;
  size_t removed_ = 0;
};

extern InputFileMapType InputFileMap;
