// The calls that put a written file in place, recorded by the test programs
// that link this library: fsync, fdatasync, close, rename and renameat are
// wrapped at link time (the libraries under test are static, so their calls
// come here too), and a test can see their order or make one of them fail as
// a disk would, which no file mode can do for root.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace file_calls {

struct Call
{
    std::string function; // "fsync", "fdatasync", "close", "rename", "renameat"
    std::string path; // the file synced or closed, or the name renamed (absolute)
    std::string to; // the new name of a rename
};

// Records the calls made while it lives (one at a time). Paths are made
// absolute with their folders' real paths, so that a test compares them
// with its own.
class Recording
{
public:
    Recording();
    ~Recording();
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;

    // Runs before each call (calls it makes itself are neither recorded nor
    // seen by it again); a non-zero result fails the call with that errno.
    // A close failed so still releases its descriptor, as Linux does.
    void before(std::function<int(const Call &)> hook);
    std::vector<Call> calls() const;
};

// path with its folder's real path (the path itself when the folder is none).
std::string realFolderPath(const std::string &path);

// The position of the first call of `function` on `path` (as its own path or
// the name renamed), -1 when none was made.
long indexOf(const std::vector<Call> &calls, const std::string &function, const std::string &path);

} // namespace file_calls
