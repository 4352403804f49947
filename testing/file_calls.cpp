/*
 * Stands in for the wrapped file calls with __wrap_ functions that describe each call, record it
 * and ask the test's hook, then either run the real call through its __real_ name or fail it with
 * the hook's errno. The record and the hook are globals behind one mutex, switched on and off by a
 * Recording's lifetime; the thread-local flag keeps calls made while describing a call or running
 * the hook from being recorded in turn.
 */
#include "file_calls.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>

extern "C" {
// The linker's --wrap option binds these names to the functions themselves.
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_close(int fd);
int __real_rename(const char *from, const char *to);
int __real_renameat(int fromFolder, const char *from, int toFolder, const char *to);
}

namespace file_calls {

namespace {

std::mutex guard;
std::atomic<bool> recording = false;
std::vector<Call> recorded;
std::function<int(const Call &)> hook;
// Set while a call is being recorded or its hook runs on this thread: the
// calls made meanwhile are the test's own.
thread_local bool inside = false;

std::string descriptorPath(int fd)
{
    char link[64];
    char target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // readlink adds no terminating nul, so the string is built from the returned length; an
    // unreadable link gives an empty path.
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    return n > 0 ? std::string(target, std::size_t(n)) : std::string();
}

std::string pathIn(int folder, const char *name)
{
    const std::string given = name ? name : "";
    // A relative name under AT_FDCWD resolves against the current folder, since realFolderPath
    // then resolves "." or the name's own folder part.
    if (given.empty() || given.front() == '/' || folder == AT_FDCWD)
        return realFolderPath(given);
    return realFolderPath(descriptorPath(folder) + '/' + given);
}

// Records the call (made by `describe` only while recording) and asks the
// hook; the errno it fails the call with, or 0.
template<class Describe>
int record(Describe describe)
{
    if (inside || !recording)
        return 0;
    inside = true;
    const Call call = describe();
    inside = false;
    std::function<int(const Call &)> ask;
    {
        std::lock_guard lock(guard);
        // Checked again under the lock: the Recording may have ended since the unlocked test.
        if (!recording)
            return 0;
        recorded.push_back(call);
        // The hook is copied out and run after the lock is released, so it may call calls() or
        // before() without deadlocking.
        ask = hook;
    }
    if (!ask)
        return 0;
    inside = true;
    const int code = ask(call);
    inside = false;
    return code;
}

template<class Real>
int failOrRun(int code, Real real)
{
    if (code == 0)
        return real();
    // A failed call never reaches the real function.
    errno = code;
    return -1;
}

} // namespace

Recording::Recording()
{
    std::lock_guard lock(guard);
    recorded.clear();
    hook = nullptr;
    recording = true;
}

Recording::~Recording()
{
    std::lock_guard lock(guard);
    recording = false;
    hook = nullptr;
    recorded.clear();
}

void Recording::before(std::function<int(const Call &)> h)
{
    std::lock_guard lock(guard);
    hook = std::move(h);
}

std::vector<Call> Recording::calls() const
{
    std::lock_guard lock(guard);
    return recorded;
}

std::string realFolderPath(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    // Examples: "/a" has its slash at 0, so the folder is "/" and the result "/a"; "a.txt" has
    // none, so the folder is "." and the result is the current folder's real path plus "/a.txt".
    // Only the folder is resolved, so a link as the last part stays a link.
    const std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash ? slash : 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    char real[PATH_MAX];
    if (!::realpath(folder.c_str(), real))
        return path;
    const std::string base(real);
    return base == "/" ? '/' + name : base + '/' + name;
}

long indexOf(const std::vector<Call> &calls, const std::string &function, const std::string &path)
{
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].function == function && calls[i].path == path)
            return long(i);
    }
    return -1;
}

} // namespace file_calls

using file_calls::Call;

extern "C" {

int __wrap_fsync(int fd)
{
    return file_calls::failOrRun(file_calls::record([fd] {
        return Call {"fsync", file_calls::descriptorPath(fd), {}};
    }),
        [fd] { return __real_fsync(fd); });
}

int __wrap_fdatasync(int fd)
{
    return file_calls::failOrRun(file_calls::record([fd] {
        return Call {"fdatasync", file_calls::descriptorPath(fd), {}};
    }),
        [fd] { return __real_fdatasync(fd); });
}

int __wrap_close(int fd)
{
    // The path is read before the real close, after which the descriptor's /proc entry is gone.
    const int code = file_calls::record([fd] { return Call {"close", file_calls::descriptorPath(fd), {}}; });
    if (code == 0)
        return __real_close(fd);
    __real_close(fd);
    errno = code;
    return -1;
}

int __wrap_rename(const char *from, const char *to)
{
    return file_calls::failOrRun(file_calls::record([=] {
        return Call {"rename", file_calls::pathIn(AT_FDCWD, from), file_calls::pathIn(AT_FDCWD, to)};
    }),
        [=] { return __real_rename(from, to); });
}

int __wrap_renameat(int fromFolder, const char *from, int toFolder, const char *to)
{
    return file_calls::failOrRun(file_calls::record([=] {
        return Call {"renameat", file_calls::pathIn(fromFolder, from), file_calls::pathIn(toFolder, to)};
    }),
        [=] { return __real_renameat(fromFolder, from, toFolder, to); });
}

} // extern "C"
