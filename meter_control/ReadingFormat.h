#pragma once
// SetValueFormat's table: the number pattern of the reading per DisplayFormat.

#include <QString>

#include <cstdint>
#include <optional>

namespace Dialvo {

// Empty for a code outside 0..4: the pattern in use stays.
std::optional<QString> readingPatternFor(std::int32_t valueFormat);

} // namespace Dialvo
