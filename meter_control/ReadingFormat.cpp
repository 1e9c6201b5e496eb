/*
 * Maps format codes 0 to 4 to number patterns for the reading; any other code returns no pattern,
 * so the caller keeps its own.
 */
#include "ReadingFormat.h"

namespace Dialvo {

std::optional<QString> readingPatternFor(std::int32_t valueFormat)
{
    switch (valueFormat) {
    case 0: return QStringLiteral("0");
    case 1: return QStringLiteral("0.0");
    case 2: return QStringLiteral("0.00");
    case 3: return QStringLiteral("0.000");
    case 4: return QStringLiteral("0.0%");
    default: return std::nullopt;
    }
}

} // namespace Dialvo
