#pragma once
// The page file: a readable text file holding, for each control of the page,
// its ProgID, its name, its geometry in twips and its property bag in the
// bag's text form (PropertyBag.h):
//
//   VexoraPage 1
//   Begin SampleCtl.Gauge Gauge1
//      Left = 120
//      Top = 120
//      Width = 2400
//      Height = 1800
//      Visible = True
//      BeginProperty
//         Caption = "Tank 1"
//      EndProperty
//   End
//
// UTF-8, LF line ends; rewritten whole (winfs::saveFileAtomically), so a
// failed save keeps the old page.
//
// Reading: a file without the header line is no page. A control block that
// cannot be read is skipped up to its End line (the first line that is
// "End", or the end of the file) and reported; the other blocks are read.

#include "PropertyBag.h"

#include <QList>
#include <QString>

#include <optional>

namespace pagehost {

struct PageEntry {
    QString progId;
    QString name;
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool visible = true;
    crt::PropertyBag bag;
};

struct PageRead {
    QList<PageEntry> entries;
    QStringList skipped;   // one "line N: what" per control block left out
};

std::optional<PageRead> readPageFile(const QString& path, QString* error);
// 0, or the runtime error of a failed save: 61 (disk full) or 75 (path/file
// access error, also for a target that is no regular file).
int writePageFile(const QString& path, const QList<PageEntry>& entries);
QStringList pageText(const QList<PageEntry>& entries);
std::optional<PageRead> parsePage(const QStringList& lines, QString* error);

}
