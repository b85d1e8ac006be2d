#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

// A process and everything it started, as /proc shows them.
namespace bench {

std::vector<pid_t> processTree(pid_t root);

// Total proportional set size in KiB of the tree (smaps_rollup), leaving out one process
// and its own children.
long treePssKiB(pid_t root, pid_t except = 0);

// Processes whose command line holds the text, wherever they hang in the tree.
std::vector<pid_t> processesMentioning(const std::string &text);

long pssKiB(pid_t pid);

// Processor time (user and system) in ms that the living processes of the tree have used.
double treeCpuMs(pid_t root, pid_t except = 0);

// Web renderer processes in the tree.
int rendererCount(pid_t root);

} // namespace bench
