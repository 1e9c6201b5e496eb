// Table printing of RecipeMngr.
#include "RecipeMngr.h"

void RecipeMngr::PrintTable()
{
}

void RecipeMngr::PrintPageFooter(float&, float&)
{
}
