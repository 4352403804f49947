#include "datasourcedialog.h"

DataSourceDialog::DataSourceDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Varnelo 2.0"));
    resize(246, 143);
}
