#pragma once
// The tag table VARIABLE.DBF as the tag picker filters it, and the tags picked
// last. The filter reads TagNameMask (set by the tag picker), FilterIODeviceValue
// (Configuration) and the picker's type boxes, handed in as TagTypesShown.
// SelectedTags, SelectedTagCount and SelectedTagValue are set by SelectTag
// (the tag picker) and read by the main window, the program editor and the
// overrides editor. Main thread only.

#include <QString>

#include <array>
#include <vector>

namespace dbase {
class DbfDataSet;
class DbfTable;
}

struct TagRecord {
    QString Name;       // NAME
    QString Comment;    // COMMENT
    QString EngUnits;   // ENG_UNITS
};

// The most tags one pick takes.
inline constexpr int MaxSelectedTags = 199;
// Used from index 1; at most MaxSelectedTags are filled.
extern std::array<TagRecord, 251> SelectedTags;
// Records filled by the last collection (0 when one tag was taken alone).
extern qint32 SelectedTagCount;
// The value the last SelectTag returned.
extern QString SelectedTagValue;
// The tag-name mask of the filter; empty for every name.
extern QString TagNameMask;

// Which types of tag the picker shows: DIGITAL, STRING, and every other.
struct TagTypesShown {
    bool digital = true;
    bool other = true;
    bool text = true;
};
// Whether the picker shows a record of the tag table: its UNIT not in the
// device filter, its TYPE shown, its NAME passing the mask. A field the table
// lacks ends the test there, and the record is shown.
bool TagRecordShown(const dbase::DbfTable& table, int record, const TagTypesShown& types);
// Appends the records the picker shows to visible, the filter's inputs read once.
void CollectShownTags(const dbase::DbfTable& table, const TagTypesShown& types, std::vector<int>& visible);

// Whether a tag name passes the picker's mask: "*", an empty mask or an empty
// name always; without "*" the mask occurs in the name ("?" as it stands);
// else only the mask's last "*" stands for any characters and each "?" for
// one. Letters compare without regard to ASCII case.
bool MatchMask(const QString& mask, const QString& name);
struct StarSplit {
    QString before;
    QString after;
    int position = 0;   // 1-based position of the last "*", 0 for none
};
// The mask around its last "*"; a "*" at the end, or an empty mask, gives the
// mask without its last character and the mask's length.
StarSplit SplitAtLastStar(const QString& mask);
// Equal lengths, neither empty, each character equal or "?" in piece.
bool SameWithWildcards(const QString& piece, const QString& text);

// Opens the data set on VARIABLE.DBF of an include project (an index of the
// include tables; the open project, ProjectPath, for 0, a negative index or a
// project whose folder is unknown); false, with the data set closed, when there
// is no such table or it cannot be read. The open project's table and the last
// include project's are kept while their file keeps its path, date and size
// (and only when it was dated more than two seconds before it was read).
bool openTagTable(dbase::DbfDataSet& dataSet, int includeItem);
