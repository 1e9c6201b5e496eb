#pragma once
// The one rule for a control's name, kept by `new` and by the loader alike:
// a name a script can reach and a page file can hold. It is not empty and
// holds no white space or line separator, no control or format character
// (zero-width space, byte-order mark, bidi marks), no "." (it parts NAME and
// member) and no '"' (it quotes script arguments).

#include <QString>

namespace pagehost {

bool isControlName(const QString& name);

// Text fit to show in one line of a report: at most `length` characters,
// "…" marking a cut; characters a name may not hold show as <U+XXXX>.
QString readableText(const QString& text, qsizetype length);

}
