#include "publishdialog.h"

PublishDialog::PublishDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Publish to Pindrel"));
    resize(271, 214);
}
