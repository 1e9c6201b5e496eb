#include "DesignedFonts.h"

#include <QFont>
#include <QStringList>

namespace fonts {

// The forms were designed in "MS Sans Serif" and Tahoma (the printout in
// "Arial"). Left to fontconfig, "MS Sans Serif" and Tahoma fall back to
// DejaVu Sans, a sixth wider than the designed faces, and texts sized to
// their designed room overflow it (the program picker's time at 19 px; the
// regular Liberation Sans still overflows there). They are taken from the
// Liberation faces, installed with the build: Arial from its metric twin,
// the narrower dialog faces from the narrow cut, which keeps the designed
// texts in their room.
void substituteDesignedFonts()
{
    const QStringList narrow = {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), narrow);
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), narrow);
    QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
}

}
