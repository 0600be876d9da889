#pragma once

// A disk that fills up half-way, for tests of write errors: while a FileSizeLimit lives, no file
// of this process may grow beyond `bytes`, and a write that would is cut short with an error, as
// on a full disk. Linux only (setrlimit); `active` says whether the limit is in force.
#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

struct FileSizeLimit
{
    bool active = false;
#ifdef Q_OS_LINUX
    explicit FileSizeLimit(rlim_t bytes)
    {
        if (getrlimit(RLIMIT_FSIZE, &m_old) != 0)
            return;
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = m_old;
        small.rlim_cur = bytes;
        active = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FileSizeLimit()
    {
        if (active)
            setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    struct rlimit m_old
    {
    };
    void (*m_oldHandler)(int) = SIG_DFL;
#else
    explicit FileSizeLimit(long long) {}
#endif
    Q_DISABLE_COPY(FileSizeLimit)
};
