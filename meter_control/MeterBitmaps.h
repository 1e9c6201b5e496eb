#pragma once
// The bitmaps of the face and the property pages, drawn in code: the maker's
// logo (73 x 13 pixels), the alarm icon (18 x 18 pixels) and the pages' logo
// (142 x 21 pixels).

#include <QImage>

namespace Dialvo {

QImage makerLogo();
QImage alarmIcon();
QImage pageLogo();

} // namespace Dialvo
