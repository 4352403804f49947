// The exported functions: thin wrappers that find the handle, guard against
// null arguments and keep every exception inside the library.
#include "trevalin.h"

#include "handles.h"

using namespace trevalin;

namespace {

const char *const Empty = "";

} // namespace

extern "C" {

int32_t WapInit(void)
{
    try {
        return OpenHandle();
    } catch (...) {
        return 0;
    }
}

void WapFree(int32_t h)
{
    try {
        CloseHandle(h);
    } catch (...) { }
}

const char *WapGetSources(int32_t h)
{
    Handle *handle = FindHandle(h);
    return handle ? handle->give({}) : Empty;
}

uint8_t WapReadDBSchema(int32_t, const char *)
{
    return 0;
}

const char *WapGetTables(int32_t h)
{
    Handle *handle = FindHandle(h);
    return handle ? handle->give({}) : Empty;
}

const char *WapGetFields(int32_t, const char *)
{
    return nullptr;
}

const char *WapEmulator(int32_t h, const char *, const char *, const char *, const char *)
{
    Handle *handle = FindHandle(h);
    return handle ? handle->give({}) : Empty;
}

const char *WapBuildWml(int32_t h, const char *, const char *, const char *, const char *)
{
    Handle *handle = FindHandle(h);
    return handle ? handle->give({}) : Empty;
}

} // extern "C"
