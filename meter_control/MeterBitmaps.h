#pragma once
// The two bitmaps of the face, drawn in code: the maker's logo (73 x 13
// pixels) and the alarm icon (18 x 18 pixels).

#include <QImage>

namespace Dialvo {

QImage makerLogo();
QImage alarmIcon();

} // namespace Dialvo
