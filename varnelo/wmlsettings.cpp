/*
 * Every change to the settings goes through assign, whether it comes from the defaults or from a
 * site header, which is how the dialog also sends its own. assign cuts and bounds the values, and
 * emits changed only when something really differs, so a dialog listening to changed is not
 * redrawn for nothing. getWmlSettings copies the stored values out without checking them.
 */
#include "wmlsettings.h"

#include "sitetext.h"

namespace {

// An index from 0 to choices - 1 is kept as it is; anything else, such as 3 with 3 navigation
// choices or -5, becomes -1.
int choiceOrNone(int index, int choices)
{
    return index >= 0 && index < choices ? index : -1;
}

} // namespace

void WmlSettings::setDefaults()
{
    if (m_ready)
        assign(QStringLiteral("1397"), 0, 0, true);
}

void WmlSettings::getWmlSettings(SiteHeader &header) const
{
    header.maxPageSize = m_maxPageSize;
    header.navigationIndex = m_navigationIndex;
    header.encodingIndex = m_encodingIndex;
    header.convertToWbmp = m_convertToWbmp;
}

void WmlSettings::setWmlSettings(const SiteHeader &header)
{
    assign(header.maxPageSize, header.navigationIndex, header.encodingIndex, header.convertToWbmp);
}

void WmlSettings::assign(const QString &maxPageSize, int navigationIndex, int encodingIndex, bool convertToWbmp)
{
    // Values are cut and bounded before the comparison, so a header with encoding index 7 and a
    // stored -1 compare equal, and no signal is emitted.
    const QString size = maxPageSize.left(MaxPageSizeLength);
    const int navigation = choiceOrNone(navigationIndex, NavigationChoices);
    const int encoding = choiceOrNone(encodingIndex, EncodingChoices);
    if (size == m_maxPageSize && navigation == m_navigationIndex && encoding == m_encodingIndex
        && convertToWbmp == m_convertToWbmp)
        return;
    m_maxPageSize = size;
    m_navigationIndex = navigation;
    m_encodingIndex = encoding;
    m_convertToWbmp = convertToWbmp;
    emit changed();
}
