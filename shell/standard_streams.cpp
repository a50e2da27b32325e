// standard_streams.cpp -- /dev/null in the gaps, and a flush that is not taken on trust.
#include "shell/standard_streams.h"
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

void open_standard_streams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // The lowest free number is fd itself, since those below it are open by now.
        const int opened = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            dup2(opened, fd);
            close(opened);
        }
    }
}

int finish_standard_output(const char* program)
{
    if (std::fflush(stdout) == 0 && !std::ferror(stdout))
        return 0;
    const int saved = errno;
    std::fprintf(stderr, "%s: cannot write to standard output: %s\n", program, std::strerror(saved));
    return 1;
}
