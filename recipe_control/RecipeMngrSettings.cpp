// Settings dialog and automatic refresh of RecipeMngr.
#include "RecipeMngr.h"

void RecipeMngr::cmdSettings_Click()
{
}

void RecipeMngr::Timer1_Timer()
{
    Refresh();
}
