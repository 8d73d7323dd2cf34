/*
 * Keeps an ordered queue of paths in a deque and finds them through a hash index of positions.
 * Removal at first only marks a slot dead, so the other positions stay valid until compaction
 * rebuilds both. Index keys view the stored paths, so the two containers must change together.
 */
#include "core/input_file_map.h"

InputFileMapType InputFileMap;

bool InputFileMapType::Contains(const std::string& path) const { return Find(path) != nullptr; }

const InputFileEntry* InputFileMapType::Find(const std::string& path) const {
  auto it = index_.find(path);
  return it == index_.end() ? nullptr : &items_[it->second].entry;
}

bool InputFileMapType::Insert(const std::string& path, InputFileEntry entry) {
  if (index_.count(path)) return false;
  items_.push_back({path, std::move(entry)});
  // The key must view the stored path, since the caller's string may not outlive this call.
  index_.emplace(items_.back().path, items_.size() - 1);
  return true;
}

bool InputFileMapType::Remove(const std::string& path) {
  auto it = index_.find(path);
  if (it == index_.end()) return false;
  items_[it->second].entry.added = 0;
  index_.erase(it);
  // Compact once the dead entries outnumber the live ones, keeping removal amortised O(1).
  if (++removed_ > index_.size()) {
    std::deque<Item> live;
    for (Item& item : items_) {
      if (item.entry.added != 0) live.push_back(std::move(item));
    }
    items_ = std::move(live);
    // Positions have shifted, so the old index no longer matches the items.
    Reindex();
    removed_ = 0;
  }
  return true;
}

void InputFileMapType::Reindex() {
  index_.clear();
  for (size_t i = 0; i < items_.size(); ++i) index_.emplace(items_[i].path, i);
}

void InputFileMapType::Clear() {
  items_.clear();
  index_.clear();
  removed_ = 0;
}
