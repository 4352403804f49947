#include "handles.h"

#include "odbcsource.h"

#include <map>
#include <mutex>

namespace trevalin {

Handle::Handle() = default;
Handle::~Handle() = default;

namespace {

// Far more than any program needs; keeps a caller that leaks handles in a
// loop from growing the table without end.
constexpr int32_t MaxHandles = 4096;

std::mutex tableLock;
std::map<int32_t, std::unique_ptr<Handle>> &table()
{
    static std::map<int32_t, std::unique_ptr<Handle>> handles;
    return handles;
}

} // namespace

int32_t openHandle()
{
    std::lock_guard lock(tableLock);
    auto &handles = table();
    int32_t number = 1;
    for (const auto &entry : handles) { // ordered: the first gap is the lowest free number
        if (entry.first != number)
            break;
        ++number;
    }
    if (number > MaxHandles)
        return 0;
    handles.emplace(number, std::make_unique<Handle>());
    return number;
}

void closeHandle(int32_t h)
{
    std::unique_ptr<Handle> gone;
    {
        std::lock_guard lock(tableLock);
        auto &handles = table();
        auto it = handles.find(h);
        if (it == handles.end())
            return;
        gone = std::move(it->second);
        handles.erase(it);
    }
    // The data source is closed outside the lock.
}

Handle *findHandle(int32_t h)
{
    std::lock_guard lock(tableLock);
    auto &handles = table();
    auto it = handles.find(h);
    return it == handles.end() ? nullptr : it->second.get();
}

} // namespace trevalin
