#pragma once

#include <QString>

// The help file of the control and its pages.
inline const QString kHelpFile = QStringLiteral("MIXORA.HLP");
