// The queue of input files of the next run: keyed by full path, each path once, iterated in the
// order the files were added.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

struct InputFileEntry {
  int32_t added = 0;              // 1 for a stored entry; 0 counts as absent
  std::string relativeSubfolder;  // below the job's input folder, ends with '/' when not empty
};

class InputFileMapType {
 public:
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
  const std::vector<Item>& Items() const { return items_; }

  // Walks the entries in insertion order; removed ones are skipped.
  template <typename F>
  void ForEach(F&& f) const {
    for (const Item& item : items_) {
      if (item.entry.added != 0) f(item.path, item.entry);
    }
  }

 private:
  std::vector<Item> items_;
  std::unordered_map<std::string, size_t> index_;
  size_t removed_ = 0;
};

extern InputFileMapType InputFileMap;
