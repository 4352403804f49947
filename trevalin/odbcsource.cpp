#include "odbcsource.h"

namespace trevalin {

DataSource::DataSource() = default;
DataSource::~DataSource() = default;

} // namespace trevalin
