#include "TaskLists.h"

QList<int> DayIndexMap;
QStringList DayListItems;
int DayListItemIndex = -1;
int SelectedDay = 0;

std::vector<TaskRow> DayEditorRows(DayEditorRowCount);
std::vector<TaskRow> TaskGridRows(TaskGridRowCount);
TaskViewState TaskView;
