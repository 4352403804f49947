#include "retrievedialog.h"

RetrieveDialog::RetrieveDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form6"));
    setWindowTitle(QStringLiteral("Retrieve from Pindrel"));
    resize(271, 216);
}
