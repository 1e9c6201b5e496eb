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
// Reading: a file without the header line is no page. A control block runs
// from its Begin line to its End line; a Begin line before that End, or the
// end of the file, leaves the block out ("Begin without End"), and the next
// block starts at that Begin line. A block that cannot be read is left out; a
// property line the bag cannot read is left out of the bag and the control is
// read without it. Each run of lines outside any block (a stray End included)
// is reported once, by its first line. Every report names its line; a block
// left out is reported once, and its report names its Begin line too. What a
// report quotes of the file is cut to a readable length.
//
// Only a regular file is read: a folder, FIFO, device or socket is refused
// ("not a regular file") without waiting on it.

#include "PropertyBag.h"

#include <QByteArray>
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
    int line = 0;   // of its Begin in the file read (from 1), 0 when not read
};

// What a load left out: a control block, a run of lines outside the blocks, a
// property line, or a control the page refused.
struct LoadReport {
    int line = 0;    // the line at fault, from 1
    int block = 0;   // the Begin line of the control left out; 0 when none was
    QString name;    // the control's name, when its Begin line gives one
    QString reason;
    QString text;    // the start of the line at fault, when it says more than the reason

    // "line N: NAME: reason: text", each part cut to a readable length.
    QString toString() const;
};

struct PageRead {
    QList<PageEntry> entries;
    QList<LoadReport> skipped;   // by line: per block, run of lines or property line left out
};

// On failure `error` gets the reason and `errorNumber` the runtime error: 53
// (file not found), 75 (path/file access error: no regular file, no access).
std::optional<PageRead> readPageFile(const QString& path, QString* error, int* errorNumber = nullptr);
std::optional<PageRead> readPage(const QByteArray& bytes, QString* error);   // a file's bytes
// 0, or the runtime error of a failed save: 61 (disk full) or 75 (path/file
// access error, also for a target that is no regular file); `reason` then
// gets the system's reason.
int writePageFile(const QString& path, const QList<PageEntry>& entries, QString* reason = nullptr);
QStringList pageText(const QList<PageEntry>& entries);
QByteArray pageBytes(const QList<PageEntry>& entries);   // as the file holds them
std::optional<PageRead> parsePage(const QStringList& lines, QString* error);

}
