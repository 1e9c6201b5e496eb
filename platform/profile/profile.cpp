#include "profile.h"

#include "ProfileText.h"
#include "winfs.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cctype>
#include <memory>
#include <unordered_map>

namespace profile {

namespace {

struct Parses {
    int depth = 0;
    // File name as the caller gave it -> the parse of its file; null for a
    // file that could not be read.
    std::unordered_map<QString, std::shared_ptr<const ProfileText>, winfs::TextHash> files;
};

thread_local Parses parses;

std::shared_ptr<const ProfileText> parse(const QString& path)
{
    const auto bytes = winfs::readFileBytes(path);
    if (!bytes)
        return nullptr;
    return std::make_shared<const ProfileText>(ProfileText::fromBytes(*bytes));
}

// The file's parse; null when it cannot be read.
std::shared_ptr<const ProfileText> load(const QString& fileName)
{
    if (parses.depth == 0)
        return parse(profilePath(fileName));
    auto it = parses.files.find(fileName);
    if (it == parses.files.end())
        it = parses.files.emplace(fileName, parse(profilePath(fileName))).first;
    return it->second;
}

// A file with one name is replaced atomically by a rewritten copy that gets the
// old owner and mode, so an interrupted write leaves the old file whole. A file
// with hard links, in a folder we cannot create files in, or whose owner we
// cannot give to the copy is rewritten in place from the first changed byte:
// a rename would cut its other names or change its owner.
bool replaceKeepingOwner(const QString& path, const QByteArray& oldBytes, const QByteArray& newBytes)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    struct stat st {};
    if (target.isEmpty() || ::stat(QFile::encodeName(target).constData(), &st) != 0)
        return false;
    if (st.st_nlink > 1)
        return winfs::rewriteInPlace(target, oldBytes, newBytes);
    // Owner before mode: chown may clear set-id bits that the mode restores.
    const bool sameOwner = st.st_uid == ::geteuid() && st.st_gid == ::getegid();
    const auto keepOwner = [&](int fd) {
        return (sameOwner || ::fchown(fd, st.st_uid, st.st_gid) == 0)
                && ::fchmod(fd, st.st_mode & 07777) == 0;
    };
    const winfs::SaveResult saved = winfs::saveFileAtomically(target, newBytes, keepOwner);
    if (saved.status == winfs::WriteStatus::CannotCreate)
        return winfs::rewriteInPlace(target, oldBytes, newBytes);
    return saved.ok();
}

std::optional<int> parseInteger(const QString& text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(u'-') || digits.startsWith(u'+')) {
        negative = digits.startsWith(u'-');
        digits = digits.mid(1);
    }
    int base = 10;
    if (digits.startsWith(u'$')) {
        base = 16;
        digits = digits.mid(1);
    } else if (digits.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits = digits.mid(2);
    }
    if (digits.isEmpty())
        return std::nullopt;
    for (const QChar c : digits) {
        if (c.unicode() >= 0x80 || (base == 10 ? !c.isDigit() : !isxdigit(c.toLatin1())))
            return std::nullopt;
    }
    bool ok = false;
    const qlonglong magnitude = digits.toLongLong(&ok, base);
    if (!ok)
        return std::nullopt;
    const qlonglong value = negative ? -magnitude : magnitude;
    // Hexadecimal spells the 32-bit pattern, so $FFFFFFFF is -1.
    if (base == 16 && !negative && value <= 0xFFFFFFFFLL)
        return int(quint32(value));
    if (value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return int(value);
}

} // namespace

ParseScope::ParseScope()
{
    ++parses.depth;
}

ParseScope::~ParseScope()
{
    if (--parses.depth == 0)
        parses.files.clear();
}

QString profilePath(const QString& fileName)
{
    const bool hasFolder = fileName.contains(u'\\') || fileName.contains(u'/') || fileName.contains(u':');
    return hasFolder ? fileName : winfs::getWindowsDir() + fileName;
}

QString readProfileString(const QString& section, const QString& key,
                          const QString& defaultValue, const QString& fileName)
{
    const auto profile = load(fileName);
    if (!profile)
        return defaultValue;
    return profile->value(section, key).value_or(defaultValue);
}

int readProfileInt(const QString& section, const QString& key, int defaultValue,
                   const QString& fileName)
{
    const QString text = readProfileString(section, key, QString(), fileName);
    return parseInteger(text).value_or(defaultValue);
}

bool writeProfileString(const QString& section, const QString& key, const QString& value,
                        const QString& fileName)
{
    const QString path = profilePath(fileName);
    // The file may have been parsed under any of its names.
    parses.files.clear();
    if (!winfs::fileExists(path)) {
        if (winfs::dirExists(path))
            return false;
        ProfileText profile;
        profile.setValue(section, key, value);
        return winfs::writeFileBytes(path, profile.toBytes()) == winfs::WriteStatus::Ok;
    }
    const auto oldBytes = winfs::readFileBytes(path);
    if (!oldBytes || winfs::isReadOnlyFile(path))
        return false;
    ProfileText profile = ProfileText::fromBytes(*oldBytes);
    profile.setValue(section, key, value);
    const QByteArray newBytes = profile.toBytes();
    if (newBytes == *oldBytes) {
        // Nothing to write; a killed writer's temporary still goes.
        winfs::removeStaleTemporaries(winfs::mapPath(path));
        return true;
    }
    return replaceKeepingOwner(winfs::mapPath(path), *oldBytes, newBytes);
}

std::optional<QString> readProfileStringOutsideSections(const QString& key, const QString& fileName)
{
    const auto profile = load(fileName);
    if (!profile)
        return std::nullopt;
    return profile->valueOutsideSections(key);
}

} // namespace profile
