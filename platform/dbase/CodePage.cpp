#include "CodePage.h"

#include "winfs.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>
#include <utility>

namespace dbase {

int codePageOfLanguageDriver(unsigned char languageDriver)
{
    static constexpr std::array<std::pair<unsigned char, int>, 62> table = {{
        {0x01, 437},   {0x02, 850},   {0x03, 1252},  {0x04, 10000}, {0x08, 865},   {0x09, 437},
        {0x0A, 850},   {0x0B, 437},   {0x0D, 437},   {0x0E, 850},   {0x0F, 437},   {0x10, 850},
        {0x11, 437},   {0x12, 850},   {0x13, 932},   {0x14, 850},   {0x15, 437},   {0x16, 850},
        {0x17, 865},   {0x18, 437},   {0x19, 437},   {0x1A, 850},   {0x1B, 437},   {0x1C, 863},
        {0x1D, 850},   {0x1F, 852},   {0x22, 852},   {0x23, 852},   {0x24, 860},   {0x25, 850},
        {0x26, 866},   {0x37, 850},   {0x40, 852},   {0x4D, 936},   {0x4E, 949},   {0x4F, 950},
        {0x50, 874},   {0x57, 1252},  {0x58, 1252},  {0x59, 1252},  {0x64, 852},   {0x65, 866},
        {0x66, 865},   {0x67, 861},   {0x6A, 737},   {0x6B, 857},   {0x6C, 863},   {0x78, 950},
        {0x79, 949},   {0x7A, 936},   {0x7B, 932},   {0x7C, 874},   {0x7D, 1255},  {0x7E, 1256},
        {0x86, 737},   {0x87, 852},   {0x88, 857},   {0xC8, 1250},  {0xC9, 1251},  {0xCA, 1254},
        {0xCB, 1253},  {0xCC, 1257},
    }};
    for (const auto& [driver, codePage] : table) {
        if (driver == languageDriver)
            return codePage;
    }
    return 1252;
}

namespace {

QByteArray converterName(int codePage)
{
    QByteArray name;
    if (codePage == 10000)
        name = "macintosh";
    else if (codePage == 932)
        name = "Shift_JIS";
    else if ((codePage >= 1250 && codePage <= 1258) || codePage == 874 || (codePage >= 936 && codePage <= 950))
        name = "windows-" + QByteArray::number(codePage);
    else
        name = "IBM" + QByteArray::number(codePage);
    return name;
}

} // namespace

QString decodeText(const QByteArray& bytes, int codePage)
{
    // Our own table keeps the five undefined bytes; other code pages go through
    // Qt's converters and fall back to 1252 where Qt lacks one.
    if (codePage == 1252)
        return winfs::decode1252(bytes);
    QStringDecoder decoder(converterName(codePage).constData());
    if (!decoder.isValid())
        return winfs::decode1252(bytes);
    // An incomplete sequence at the end (a lone lead byte of a multi-byte code
    // page) waits in the decoder's state and would be lost: a line end fed
    // after it shows whether one waits, and it becomes a replacement
    // character, as the platform decodes it.
    QString text = decoder.decode(bytes);
    if (decoder.decode(QByteArrayView("\n")) != QStringLiteral("\n"))
        text += QChar::ReplacementCharacter;
    return text;
}

std::optional<QByteArray> encodeText(const QString& text, int codePage)
{
    QByteArray bytes;
    if (codePage == 1252) {
        bytes = winfs::encode1252(text);
    } else {
        QStringEncoder encoder(converterName(codePage).constData());
        bytes = encoder.isValid() ? QByteArray(encoder.encode(text)) : winfs::encode1252(text);
    }
    // Characters the code page lacks come out as substitutes.
    if (decodeText(bytes, codePage) != text)
        return std::nullopt;
    return bytes;
}

bool isByteExactCodePage(int codePage)
{
    static QHash<int, bool> known;
    const auto found = known.constFind(codePage);
    if (found != known.cend())
        return *found;
    QSet<QString> seen;
    bool exact = true;
    for (int b = 0; b < 256 && exact; ++b) {
        const QString c = decodeText(QByteArray(1, char(b)), codePage);
        exact = c.size() == 1 && !seen.contains(c) && (b >= 0x80 || c[0].unicode() == b);
        seen.insert(c);
    }
    known.insert(codePage, exact);
    return exact;
}

} // namespace dbase
