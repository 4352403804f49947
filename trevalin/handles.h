// The handle table: each toolkit handle is a small positive integer that
// names one Handle, with its own result buffer and open data source.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace trevalin {

class DataSource;

struct Handle
{
    Handle();
    ~Handle();
    // Where returned strings live until the next call on the handle.
    std::string result;
    // The data source last opened by WapReadDBSchema, with its schema.
    std::unique_ptr<DataSource> source;

    const char *give(std::string text)
    {
        result = std::move(text);
        return result.c_str();
    }
};

// A new handle, numbered with the lowest free number from 1 on; 0 when the
// table is full.
int32_t openHandle();
// Releases a handle; unknown numbers are ignored.
void closeHandle(int32_t h);
// The handle with that number, or nullptr.
Handle *findHandle(int32_t h);

} // namespace trevalin
