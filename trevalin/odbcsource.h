// Data sources through the ODBC driver manager (unixODBC).
#pragma once

namespace trevalin {

class DataSource
{
public:
    DataSource();
    ~DataSource();
};

} // namespace trevalin
