#pragma once

#include <filesystem>
#include <set>
#include <string>

namespace touchline::platform {

// What a start adds to a folder, noted so that a start that fails half-way (a full disk) can
// take it out again: the folder is left as it was, and the next start begins afresh rather than
// on a file it cannot use. Entries that were there already stay, changed or not.
class NewEntries {
 public:
  // Notes the folder's entries now; the folder need not exist.
  explicit NewEntries(std::filesystem::path folder);

  // Removes every entry that was not there when this was made, and the folder itself when it
  // was not there either.
  void Remove() const;

 private:
  std::filesystem::path folder;
  bool existed = false;
  std::set<std::string> before;
};

}  // namespace touchline::platform
