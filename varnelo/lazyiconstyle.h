// The application's style with its standard icons (the menu bar's and tool
// bar's extension arrows, the dialogs' buttons...) read the first time
// something paints them: the widgets ask for them as they are made, and
// reading one by its file name makes Qt load every image format plugin,
// which the start-up need not wait for.
#pragma once

#include <QProxyStyle>

class LazyIconStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;
    QIcon standardIcon(
        StandardPixmap icon, const QStyleOption *option = nullptr, const QWidget *widget = nullptr) const override;
};
