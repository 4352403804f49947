/* trevalin: the WAP toolkit library. Writes the WML decks and the HTML phone
 * preview of a site from its site text, and reads the schema of ODBC data
 * sources.
 *
 * Strings are UTF-8 and zero-terminated. A returned string belongs to the
 * library: it stays valid until the next call on the same handle (or until
 * WapFree); copy it at once. A list is one text with one name per line.
 * Folders may end in "/" (a trailing "\" is accepted too).
 *
 * All calls on one handle must come from one thread at a time. */
#ifndef TREVALIN_H
#define TREVALIN_H

#include <stdint.h>

#if defined(TREVALIN_BUILDING)
#define TREVALIN_API __attribute__((visibility("default")))
#else
#define TREVALIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* A new toolkit handle (a small positive integer). */
TREVALIN_API int32_t WapInit(void);

/* Releases a handle, its open data source and its result buffer. Unknown
 * handles are ignored. */
TREVALIN_API void WapFree(int32_t h);

/* Names of the data sources the ODBC driver manager lists. */
TREVALIN_API const char *WapGetSources(int32_t h);

/* Opens a data source read-only and reads its schema. connection is
 * "<dsn>,USERNAME=<user>,PASSWORD=<password>". Non-zero when it opened; a
 * data source the driver manager does not list is refused. */
TREVALIN_API uint8_t WapReadDBSchema(int32_t h, const char *connection);

/* Table names of the data source last opened on this handle (empty when none). */
TREVALIN_API const char *WapGetTables(int32_t h);

/* Field names of a table of that data source; NULL for an unknown table. */
TREVALIN_API const char *WapGetFields(int32_t h, const char *table);

/* Writes the HTML preview of a site into outFolder, using the templates
 * "preview_phone.jpg", "preview_styles.css" and "preview_code.js" of
 * templatesFolder. Returns the file name of the preview's main page inside
 * outFolder; empty on failure. */
TREVALIN_API const char *WapEmulator(
    int32_t h, const char *siteText, const char *outFolder, const char *pageName, const char *templatesFolder);

/* Writes the WML decks of a site into outFolder, the root page's deck named
 * after mainPage (without extension). Returns the main page name; empty on
 * failure. */
TREVALIN_API const char *WapBuildWml(
    int32_t h, const char *siteText, const char *outFolder, const char *mainPage, const char *templatesFolder);

#ifdef __cplusplus
}
#endif

#endif
