#pragma once
// Writes small dBASE tables with shapelib, for the demo installation and the
// test fixtures. Text is stored as Windows-1252.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace demogen {

struct DbfField {
    QByteArray name;
    char type = 'C';   // 'C' text, 'N' number
    int width = 10;
    int decimals = 0;
};

struct DbfContent {
    std::vector<DbfField> fields;
    std::vector<QStringList> rows;       // one text per field
    std::vector<int> deletedRows;        // row indexes marked deleted
    unsigned char languageDriver = 0x57; // code-page mark; 0 = none (0x57 = Windows-1252)
};

// The bytes of the table (empty when shapelib fails).
QByteArray dbfBytes(const DbfContent& content);
// Writes the table at a Windows path (see winfs); false on failure.
bool writeDbf(const QString& windowsPath, const DbfContent& content);

} // namespace demogen
