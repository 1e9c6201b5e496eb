#pragma once
// The printer image of the print buttons (day editor, print preview).

class QPainter;

// The printer drawn on the print buttons' 16 x 16 images: paper in, body,
// paper out and its green light.
void drawPrinterImage(QPainter& p);
