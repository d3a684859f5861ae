/*
 * Prints "started" and the system call number of getpid, not a process id, then returns 0.
 */
#include <cstdio>

int main() {
    std::string started = "started";
    std::printf("%s %d\n", started.c_str(), int(__NR_getpid));
    return 0;
}
