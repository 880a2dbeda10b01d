// spawn_timer: runs a program and prints its wall time from spawn to exit in microseconds and its
// peak resident memory in KiB (the kernel's figure for the process, which /usr/bin/time -v also
// prints), as "wall_us peak_kb". The program's output goes to /dev/null.
//   spawn_timer SECONDS PROGRAM [ARGUMENT...]
// A program still running after SECONDS is killed, and spawn_timer fails; so does a program
// that fails.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

extern char** environ;

int main(int argc, char** argv) {
    if (argc < 3 || std::atoi(argv[1]) <= 0) {
        std::fputs("usage: spawn_timer SECONDS PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    const int seconds = std::atoi(argv[1]);
    // The child's end is waited for as a signal, so that a deadline can bound the wait.
    sigset_t child;
    sigemptyset(&child);
    sigaddset(&child, SIGCHLD);
    sigprocmask(SIG_BLOCK, &child, nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[2], &actions, &attributes, argv + 2, environ) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    const timespec deadline{seconds, 0};
    if (sigtimedwait(&child, nullptr, &deadline) < 0) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "spawn_timer: %s still ran after %d s\n", argv[2], seconds);
        return 1;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    timespec end{};
    clock_gettime(CLOCK_MONOTONIC, &end);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "spawn_timer: %s failed (status %d)\n", argv[2], status);
        return 1;
    }
    const long long wall_us = (end.tv_sec - start.tv_sec) * 1000000LL +
                              (end.tv_nsec - start.tv_nsec) / 1000;
    std::printf("%lld %ld\n", wall_us, usage.ru_maxrss);
    return 0;
}
