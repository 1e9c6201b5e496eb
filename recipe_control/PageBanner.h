#pragma once
// The designed bitmap both recipe pages show in their top left corner
// (142 x 21 pixels), drawn here rather than shipped as a file.

#include <QPixmap>

QPixmap recipePageBanner();
