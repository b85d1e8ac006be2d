/*
 * Reads Linux /proc to find a process's descendants, their proportional set size, their processor
 * time and which of them are web renderers. Every query takes a new snapshot of /proc, so it sees
 * the processes alive at that moment. The readers skip a stat file that cannot be read, and pssKiB
 * gives 0 for a process that has ended.
 */
#include "ProcessTree.h"

#include <dirent.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace bench {

namespace {

std::multimap<pid_t, pid_t> childrenByParent()
{
    std::multimap<pid_t, pid_t> children;
    DIR *proc = opendir("/proc");
    if (!proc)
        return children;
    while (const dirent *entry = readdir(proc)) {
        // Entries that are not numbers, such as "self", give 0 from atoi and are skipped.
        const pid_t pid = static_cast<pid_t>(std::atoi(entry->d_name));
        if (pid <= 0)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // the name in parentheses may hold blanks and parentheses of its own
        const size_t close = line.rfind(')');
        if (close == std::string::npos)
            continue;
        // The state and then the parent pid follow the closing parenthesis.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        pid_t parent = 0;
        rest >> state >> parent;
        children.emplace(parent, pid);
    }
    closedir(proc);
    return children;
}

std::string commandLine(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/cmdline");
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    for (char &c : text) {
        // cmdline separates arguments with NUL bytes. Turning them into blanks makes the whole
        // line searchable as one string, for example for "--type=renderer".
        if (c == '\0')
            c = ' ';
    }
    return text;
}

std::vector<pid_t> tree(pid_t root, pid_t except)
{
    const std::multimap<pid_t, pid_t> children = childrenByParent();
    std::vector<pid_t> found = {root};
    // This is a breadth-first walk over one snapshot. found grows while it is scanned, so
    // grandchildren and deeper descendants are reached too. except is never added, so its subtree
    // is never reached.
    for (size_t i = 0; i < found.size(); ++i) {
        const auto [first, last] = children.equal_range(found[i]);
        for (auto child = first; child != last; ++child) {
            if (child->second != except)
                found.push_back(child->second);
        }
    }
    return found;
}

} // namespace

long pssKiB(pid_t pid)
{
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string key;
    long value = 0;
    while (rollup >> key) {
        // smaps_rollup has one "Key: value kB" line per figure, and every other line is skipped to
        // its end. The result is 0 when the file cannot be read, for example after the process has
        // ended.
        if (key == "Pss:" && rollup >> value)
            return value;
        rollup.ignore(1 << 16, '\n');
    }
    return 0;
}

std::vector<pid_t> processesMentioning(const std::string &text)
{
    std::vector<pid_t> found;
    // Every pid with a readable stat line appears once as a value in the map, so this visits each
    // such process once.
    for (const auto &[parent, pid] : childrenByParent()) {
        if (commandLine(pid).find(text) != std::string::npos)
            found.push_back(pid);
    }
    return found;
}

std::vector<pid_t> processTree(pid_t root)
{
    // 0 never matches a child's pid, so nothing is left out.
    return tree(root, 0);
}

long treePssKiB(pid_t root, pid_t except)
{
    long total = 0;
    for (pid_t pid : tree(root, except))
        total += pssKiB(pid);
    return total;
}

double treeCpuMs(pid_t root, pid_t except)
{
    // stat counts time in clock ticks. With 100 ticks a second, each tick is 10 ms.
    const double tickMs = 1000.0 / sysconf(_SC_CLK_TCK);
    double total = 0;
    for (pid_t pid : tree(root, except)) {
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // Adding 2 skips the parenthesis and the blank after it, so the first field read is the
        // state.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        // state is field 3; utime and stime are fields 14 and 15
        for (int n = 3; n < 14 && fields >> field; ++n) {
        }
        // The loop above read eleven fields, 3 through 13, so these two reads land on the next two
        // fields.
        long user = 0, system = 0;
        fields >> user >> system;
        total += (user + system) * tickMs;
    }
    return total;
}

// A renderer either says so or is a zygote's fork, which keeps the zygote's command line.
int rendererCount(pid_t root)
{
    // Takes its own snapshot to count each zygote's children. For example, a zygote with three
    // forks adds 3.
    const std::multimap<pid_t, pid_t> children = childrenByParent();
    int count = 0;
    for (pid_t pid : processTree(root)) {
        const std::string command = commandLine(pid);
        if (command.find("--type=renderer") != std::string::npos) {
            ++count;
        } else if (command.find("--type=zygote") != std::string::npos) {
            const auto [first, last] = children.equal_range(pid);
            count += static_cast<int>(std::distance(first, last));
        }
    }
    return count;
}

} // namespace bench
