/*
 * Sets the database source dialog's object name, caption and starting size.
 */
#include "Unit3.h"

TForm3 *Form3 = nullptr;

TForm3::TForm3(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Varnelo 2.0"));
    resize(246, 143);
}
