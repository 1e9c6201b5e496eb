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

std::optional<QList<PageEntry>> readPageFile(const QString& path, QString* error);
// 0, or the runtime error of a failed save: 61 (disk full) or 75 (path/file
// access error, also for a target that is no regular file).
int writePageFile(const QString& path, const QList<PageEntry>& entries);
QStringList pageText(const QList<PageEntry>& entries);
std::optional<QList<PageEntry>> parsePage(const QStringList& lines, QString* error);

}
