/*
 * The tag picker dialog with its include combo box, plus the shared FilterIODeviceValue string.
 */
#include "searchtg.h"

QString FilterIODeviceValue;

#include <QComboBox>

TSearchTagForm* SearchTagForm = nullptr;

TSearchTagForm::TSearchTagForm()
    : IncludeComboBox(new QComboBox(this))
{
    setObjectName(QStringLiteral("SearchTagForm"));
    resize(420, 360);
    IncludeComboBox->setGeometry(8, 8, 200, 24);
}
