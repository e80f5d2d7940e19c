#include "platform/Unprivileged.h"

#include <grp.h>
#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace stampede_test {
namespace {

const passwd* nobody() {
    const passwd* entry = ::getpwnam("nobody");
    return entry;
}

bool writeAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

unsigned unprivilegedUid() { return ::geteuid() != 0 ? ::geteuid() : (nobody() ? nobody()->pw_uid : 65534u); }
unsigned unprivilegedGid() { return ::geteuid() != 0 ? ::getegid() : (nobody() ? nobody()->pw_gid : 65534u); }

namespace {

// Runs `body` in a forked child, after `prepare` (which returns a problem,
// or nothing); what the child said comes back through a pipe.
std::string inChild(const std::function<std::string()>& prepare, const std::function<std::string()>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return "child failed: no pipe";
    pid_t child = ::fork();
    if (child < 0) return "child failed: no fork";
    if (child == 0) {
        ::close(fds[0]);
        std::string result = prepare();
        if (result.empty()) result = body();
        ::_exit(writeAll(fds[1], result) ? 0 : 1);
    }
    ::close(fds[1]);
    std::string result;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fds[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed with status " + std::to_string(status);
    return result;
}

}  // namespace

std::string asUnprivileged(const std::string& directory, const std::function<std::string()>& body) {
    if (::geteuid() != 0) return body();
    const uid_t uid = unprivilegedUid();
    const gid_t gid = unprivilegedGid();
    if (::chown(directory.c_str(), uid, gid) != 0) {
        return std::string("child failed: cannot hand over ") + directory + ": " + std::strerror(errno);
    }
    return inChild(
        [&]() -> std::string {
            if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0 || ::geteuid() == 0)
                return "child failed: cannot drop privileges";
            return {};
        },
        body);
}

std::string onReadOnlyMount(const std::string& directory, const std::function<std::string()>& body) {
    return inChild(
        [&]() -> std::string {
#ifdef __EMSCRIPTEN__
            return std::string(kNoMount) + "no mount namespace in the web build for " + directory;
#else
            if (::unshare(CLONE_NEWNS) != 0)
                return std::string(kNoMount) + "no mount namespace: " + std::strerror(errno);
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, directory.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) !=
                    0) {
                return std::string(kNoMount) + "cannot mount " + directory +
                       " read-only: " + std::strerror(errno);
            }
            return {};
#endif
        },
        body);
}

}  // namespace stampede_test
