/*
 * Builds the text of an engine list for tests. engineList writes the [SE], [URL] and [DEF]
 * sections in that order, and the two helpers build the template map and default entries it takes.
 */
#include "support/EngineList.h"

namespace testsupport {

std::string engineList(int named, const std::map<int, std::string> &templates,
                       const std::vector<std::string> &defaults)
{
    std::string list = "[SE]\n";
    // named 0 leaves the [SE] section empty, just its heading.
    for (int n = 1; n <= named; ++n)
        list += std::to_string(n) + "=Engine " + std::to_string(n) + "\n";
    list += "[URL]\n";
    // A map iterates by ascending engine number, so templates come out sorted whatever order they
    // were added in.
    for (const auto &[n, pattern] : templates)
        list += std::to_string(n) + "=" + pattern + "\n";
    list += "[DEF]\n";
    for (size_t v = 0; v < defaults.size(); ++v)
        list += std::to_string(v + 1) + "=" + defaults[v] + "\n";
    return list;
}

std::map<int, std::string> numberedTemplates(int first, int last, const std::string &prefix,
                                             const std::string &suffix)
{
    std::map<int, std::string> templates;
    for (int n = first; n <= last; ++n)
        templates[n] = prefix + std::to_string(n) + suffix;
    return templates;
}

std::vector<std::string> engineNumbers(int first, int last)
{
    std::vector<std::string> numbers;
    for (int n = first; n <= last; ++n)
        numbers.push_back(std::to_string(n));
    return numbers;
}

} // namespace testsupport
