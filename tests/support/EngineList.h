#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// The text of an engine list as the maker's server sends it: engines 1 to `named` called
// "Engine N", the templates by engine number and the default entries in order.
std::string engineList(int named, const std::map<int, std::string> &templates,
                       const std::vector<std::string> &defaults);

// A template for each engine from first to last: its number between prefix and suffix.
std::map<int, std::string> numberedTemplates(int first, int last, const std::string &prefix,
                                             const std::string &suffix);

// Default entries that name the engines first to last.
std::vector<std::string> engineNumbers(int first, int last);

} // namespace testsupport
