/*
 * Sets the publish dialog's object name, caption and starting size.
 */
#include "Unit2.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Publish to Pindrel"));
    resize(271, 214);
}
