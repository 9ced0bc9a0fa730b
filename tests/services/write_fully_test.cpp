// Writing a run of bytes whole, as file saves and the terminal do: writes that signals cut short
// or interrupt are carried on until every byte is out, and a failure is said by errno.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <string>
#include <thread>

#include "write_fully.h"

namespace quillwork {
namespace {

std::atomic<int> alarms{0};

// A pipe whose read end a slow reader drains while an alarm every millisecond (without
// SA_RESTART) interrupts the writes: they stop short, or fail with EINTR, over and over.
TEST(WriteFully, BytesThatSignalsInterruptStillArriveWholeAndInOrder) {
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    std::string bytes(4 << 20, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);

    sigset_t alarm_only, before_mask;
    sigemptyset(&alarm_only);
    sigaddset(&alarm_only, SIGALRM);
    ::pthread_sigmask(SIG_BLOCK, &alarm_only, &before_mask);  // the reader never takes the alarm
    std::string arrived;
    std::thread reader([&] {
        char chunk[4096];
        for (ssize_t got; (got = ::read(ends[0], chunk, sizeof chunk)) > 0;) {
            arrived.append(chunk, static_cast<std::size_t>(got));
            ::usleep(50);
        }
    });
    ::pthread_sigmask(SIG_SETMASK, &before_mask, nullptr);

    struct sigaction count_alarm{}, before_action{};
    count_alarm.sa_handler = [](int) { ++alarms; };
    sigemptyset(&count_alarm.sa_mask);
    ::sigaction(SIGALRM, &count_alarm, &before_action);
    const itimerval every_millisecond{{0, 1000}, {0, 1000}}, stopped{};
    ::setitimer(ITIMER_REAL, &every_millisecond, nullptr);
    const bool written = write_fully(ends[1], bytes);
    ::setitimer(ITIMER_REAL, &stopped, nullptr);
    ::sigaction(SIGALRM, &before_action, nullptr);
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);

    EXPECT_TRUE(written);
    EXPECT_GT(alarms.load(), 0) << "the writes were interrupted";
    EXPECT_EQ(arrived.size(), bytes.size());
    EXPECT_TRUE(arrived == bytes) << "every byte once, in order";
}

TEST(WriteFully, SaysEachFailureByErrno) {
    const auto before = ::signal(SIGPIPE, SIG_IGN);  // a pipe nobody reads is EPIPE, not the end of the test
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::close(ends[0]);
    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    struct Case {
        const char* what;
        int fd;
        std::string_view bytes;
        bool written;
        int error;
    };
    const Case cases[] = {
        {"nothing to write, to no descriptor", -1, "", true, 0},
        {"no descriptor", -1, "x", false, EBADF},
        {"a pipe nobody reads", ends[1], "x", false, EPIPE},
        {"a full device", full, "x", false, ENOSPC},
    };
    for (const Case& c : cases) {
        if (c.fd == full && full < 0) continue;  // no /dev/full here
        errno = 0;
        EXPECT_EQ(write_fully(c.fd, c.bytes), c.written) << c.what;
        EXPECT_EQ(errno, c.error) << c.what;
    }
    ::close(ends[1]);
    if (full >= 0) ::close(full);
    ::signal(SIGPIPE, before);
}

}  // namespace
}  // namespace quillwork
