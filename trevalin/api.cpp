// The exported functions: thin wrappers that find the handle, read the
// arguments (a null pointer reads as empty), and keep every exception inside
// the library.
#include "trevalin.h"

#include "build.h"
#include "handles.h"
#include "odbcsource.h"

#include <QString>

using namespace trevalin;

namespace {

const char *const Empty = "";

QString text(const char *s)
{
    return s ? QString::fromUtf8(s) : QString();
}

std::string join(const std::vector<std::string> &names)
{
    std::string out;
    for (const std::string &n : names) {
        if (!out.empty())
            out += '\n';
        out += n;
    }
    return out;
}

// Runs f on the handle; empty for an unknown handle or any failure.
template<typename F>
const char *onHandle(int32_t h, F f)
{
    Handle *handle = findHandle(h);
    if (!handle)
        return Empty;
    try {
        return handle->give(f(*handle));
    } catch (...) {
        return handle->give({});
    }
}

} // namespace

extern "C" {

int32_t WapInit(void)
{
    try {
        return openHandle();
    } catch (...) {
        return 0;
    }
}

void WapFree(int32_t h)
{
    try {
        closeHandle(h);
    } catch (...) { }
}

const char *WapGetSources(int32_t h)
{
    return onHandle(h, [](Handle &) { return join(listDataSources()); });
}

uint8_t WapReadDBSchema(int32_t h, const char *connection)
{
    Handle *handle = findHandle(h);
    if (!handle)
        return 0;
    try {
        // The schema of the last attempt only: a failure forgets the old one.
        handle->source.reset();
        const ConnectionText c = parseConnectionText(connection ? std::string_view(connection) : std::string_view());
        handle->source = DataSource::openSource(c.dsn, c.user, c.password);
        return handle->source ? 1 : 0;
    } catch (...) {
        handle->source.reset();
        return 0;
    }
}

const char *WapGetTables(int32_t h)
{
    return onHandle(h, [](Handle &handle) { return handle.source ? join(handle.source->tables()) : std::string(); });
}

const char *WapGetFields(int32_t h, const char *table)
{
    Handle *handle = findHandle(h);
    if (!handle || !handle->source || !table)
        return nullptr;
    try {
        const std::vector<std::string> *fields = handle->source->fields(table);
        return fields ? handle->give(join(*fields)) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

const char *WapEmulator(
    int32_t h, const char *siteText, const char *outFolder, const char *pageName, const char *templatesFolder)
{
    return onHandle(h, [&](Handle &) {
        return buildPreviewSite(text(siteText), text(outFolder), text(pageName), text(templatesFolder)).toStdString();
    });
}

const char *WapBuildWml(int32_t h, const char *siteText, const char *outFolder, const char *mainPage, const char *)
{
    return onHandle(
        h, [&](Handle &) { return buildWmlSite(text(siteText), text(outFolder), text(mainPage)).toStdString(); });
}

} // extern "C"
