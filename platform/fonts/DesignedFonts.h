#pragma once
// The forms were designed in Windows faces that Linux lacks.

namespace fonts {

// Draws each designed face in the installed face whose widths come closest;
// calling it again changes nothing.
void substituteDesignedFonts();

}
