// The two builds the toolkit offers: the WML decks of a site and its HTML
// preview, each from the site text.
#pragma once

#include "decks.h"

#include <QString>
#include <memory>

namespace trevalin {

class DataSource;

// Rows of bound nodes from an ODBC data source: one checked SELECT per bound
// node on the read-only connection; no rows at all without a source.
class OdbcRows : public RowSource
{
public:
    explicit OdbcRows(std::unique_ptr<DataSource> source);
    ~OdbcRows() override;
    std::optional<Rows> rows(const NodeRecord &node, const PlaceholderLookup &placeholder) override;

private:
    std::unique_ptr<DataSource> source;
};

// Opens the data source a site's header names, when any of its nodes is
// bound to a table; null otherwise or when it does not open.
std::unique_ptr<RowSource> siteRows(const LoadedSite &site);

// Writes the decks into folder; returns the main page name (the safe file
// name the root's deck got, without ".wml"), empty on any failure.
QString buildWmlSite(const QString &siteText, const QString &folder, const QString &mainPage);

// Writes the preview into folder with the templates of templatesFolder;
// returns the main page's file name, empty on failure.
QString buildPreviewSite(
    const QString &siteText, const QString &folder, const QString &pageName, const QString &templatesFolder);

} // namespace trevalin
