#include "winfs.h"

#include <QDir>
#include <QFile>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <unordered_map>
#include <unordered_set>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace winfs {

namespace {

char16_t asciiUpper(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c;
}

char16_t asciiLower(char16_t c)
{
    return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c;
}

// Without regard to ASCII case; names that differ only in case in code-point
// order, so that a listing's order never depends on the folder's.
bool lessAscii(const QString& a, const QString& b)
{
    const auto n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ca = asciiUpper(a[i].unicode());
        const char16_t cb = asciiUpper(b[i].unicode());
        if (ca != cb)
            return ca < cb;
    }
    if (a.size() != b.size())
        return a.size() < b.size();
    return a < b;
}

QString joinLinux(const QString& base, const QString& name)
{
    if (base.isEmpty())
        return name;
    if (base.endsWith(u'/'))
        return base + name;
    return base + u'/' + name;
}

// The entry of folder `dir` whose name equals `name` without regard to ASCII
// case; the first in code-point order when several do, so the choice is stable.
// readdir is used directly: it needs no stat per entry, which matters in
// folders of thousands of programs.
QString findCaseBlind(const QString& dir, const QString& name)
{
    DIR* stream = ::opendir(QFile::encodeName(dir.isEmpty() ? QStringLiteral(".") : dir).constData());
    if (!stream)
        return {};
    QString found;
    while (const dirent* entry = ::readdir(stream)) {
        const QString entryName = QFile::decodeName(entry->d_name);
        if (sameTextAscii(entryName, name) && (found.isEmpty() || entryName < found))
            found = entryName;
    }
    ::closedir(stream);
    return found;
}

// --- the maps of one operation (FolderScope) ---

template<typename Value>
using TextMap = std::unordered_map<QString, Value, TextHash>;

struct FolderListing {
    TextMap<unsigned char> types;   // name -> dirent type
    TextMap<QString> byFolded;      // folded name -> first such name in code-point order

    void add(const QString& name, unsigned char type)
    {
        types.insert_or_assign(name, type);
        QString& first = byFolded[upperCaseAscii(name)];
        if (first.isEmpty() || name < first)
            first = name;
    }
    void remove(const QString& name)
    {
        if (types.erase(name) == 0)
            return;
        const QString folded = upperCaseAscii(name);
        byFolded.erase(folded);
        for (const auto& [other, type] : types) {
            if (upperCaseAscii(other) == folded)
                add(other, type);
        }
    }
};

struct Operation {
    int depth = 0;
    // Real folder path -> its names; nullopt for a folder that could not be listed.
    TextMap<std::optional<FolderListing>> listings;
    // Folder as spelled -> its real path (links resolved), the key of `listings`,
    // so that every spelling of a folder shares one map.
    TextMap<QString> realFolders;
    // base + "/" + component, for names found by a plain stat in folders that
    // were not listed.
    std::unordered_set<QString, TextHash> found;
    // Windows folder -> its Linux path, for folders whose every component exists.
    TextMap<QString> parents;
    quint64 changes = 0;
};

thread_local Operation operation;

bool inOperation(const QString& dir)
{
    return operation.depth > 0 && dir.startsWith(u'/');
}

const QString& realFolder(const QString& dir)
{
    auto it = operation.realFolders.find(dir);
    if (it == operation.realFolders.end()) {
        const QString real = QFileInfo(dir).canonicalFilePath();
        it = operation.realFolders.emplace(dir, real.isEmpty() ? dir : real).first;
    }
    return it->second;
}

std::optional<FolderListing> readFolder(const QString& dir)
{
    DIR* stream = ::opendir(QFile::encodeName(dir).constData());
    if (!stream)
        return std::nullopt;
    FolderListing listing;
    while (const dirent* entry = ::readdir(stream)) {
        const QString name = QFile::decodeName(entry->d_name);
        if (name != u"." && name != u"..")
            listing.add(name, entry->d_type);
    }
    ::closedir(stream);
    return listing;
}

const std::optional<FolderListing>& folderListing(const QString& dir)
{
    const QString& key = realFolder(dir);
    auto it = operation.listings.find(key);
    if (it == operation.listings.end())
        it = operation.listings.emplace(key, readFolder(dir)).first;
    return it->second;
}

// The name on disk of `component` in `base` inside an operation, nothing for a
// missing one. A folder is listed only once a name in it was not found as written.
std::optional<QString> lookUpInOperation(const QString& base, const QString& component)
{
    const auto listed = operation.listings.find(realFolder(base));
    if (listed == operation.listings.end() || !listed->second) {
        QString key = base + u'/' + component;
        if (operation.found.contains(key))
            return component;
        if (QFileInfo::exists(joinLinux(base, component))) {
            operation.found.insert(std::move(key));
            return component;
        }
    }
    const std::optional<FolderListing>& listing = folderListing(base);
    if (!listing)
        return std::nullopt;
    if (listing->types.contains(component))
        return component;
    const auto first = listing->byFolded.find(upperCaseAscii(component));
    if (first == listing->byFolded.end())
        return std::nullopt;
    return first->second;
}

unsigned char direntType(const struct stat& st)
{
    if (S_ISREG(st.st_mode))
        return DT_REG;
    if (S_ISDIR(st.st_mode))
        return DT_DIR;
    if (S_ISLNK(st.st_mode))
        return DT_LNK;
    return DT_UNKNOWN;
}

// Our own change of the entry at `path` (created, replaced or removed): the
// map of its folder follows it, under any spelling of that folder.
void noteChanged(const QString& path)
{
    if (operation.depth == 0)
        return;
    ++operation.changes;
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return;
    const QString dir = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    struct stat st {};
    const bool exists = ::lstat(QFile::encodeName(path).constData(), &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        // A new folder is listed afresh when asked.
        operation.realFolders.erase(path);
        operation.listings.erase(QFileInfo(path).canonicalFilePath());
        operation.listings.erase(path);
    }
    if (!exists) {
        operation.found.clear();
        operation.parents.clear();
    }
    const auto it = operation.listings.find(realFolder(dir));
    if (it == operation.listings.end() || !it->second)
        return;
    if (exists)
        it->second->add(name, direntType(st));
    else
        it->second->remove(name);
}

// A new folder and the parents mkpath may have made.
void noteFolderMade(QString path)
{
    while (operation.depth > 0 && path.size() > 1 && path.startsWith(u'/')) {
        while (path.size() > 1 && path.endsWith(u'/'))
            path.chop(1);
        noteChanged(path);
        path = path.left(std::max<qsizetype>(path.lastIndexOf(u'/'), 1));
    }
}

// Appends the components to `base`, taking each existing one under its
// existing spelling. Below the first missing component nothing can exist, so
// the rest is taken as written.
QString resolveComponents(QString base, const QStringList& components, bool* complete = nullptr)
{
    bool resolving = true;
    for (const QString& component : components) {
        QString next = joinLinux(base, component);
        if (resolving && component != u"." && component != u".." && inOperation(base)) {
            const std::optional<QString> found = lookUpInOperation(base, component);
            if (!found)
                resolving = false;
            else
                next = joinLinux(base, *found);
        } else if (resolving && component != u"." && component != u"..") {
            if (!QFileInfo::exists(next)) {
                const QString found = findCaseBlind(base, component);
                if (found.isEmpty())
                    resolving = false;
                else
                    next = joinLinux(base, found);
            }
        }
        base = next;
    }
    if (complete)
        *complete = resolving;
    return base;
}

constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeChar(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    const auto it = std::find(cp1252High.begin(), cp1252High.end(), c);
    if (it != cp1252High.end())
        return char(0x80 + (it - cp1252High.begin()));
    return '?';
}

} // namespace

FolderScope::FolderScope()
{
    ++operation.depth;
}

FolderScope::~FolderScope()
{
    if (--operation.depth == 0) {
        operation.listings.clear();
        operation.realFolders.clear();
        operation.found.clear();
        operation.parents.clear();
        operation.changes = 0;
    }
}

bool FolderScope::active()
{
    return operation.depth > 0;
}

quint64 FolderScope::changes()
{
    return operation.changes;
}

QString wineprefix()
{
    QString prefix = qEnvironmentVariable("WINEPREFIX");
    if (prefix.isEmpty())
        prefix = QDir::homePath() + QStringLiteral("/.wine");
    while (prefix.size() > 1 && prefix.endsWith(u'/'))
        prefix.chop(1);
    return prefix;
}

namespace {

QString mapPathFully(const QString& windowsPath, bool* complete)
{
    QString path = windowsPath;
    path.replace(u'\\', u'/');
    QString base;
    QString rest;
    if (windowsPath.startsWith(u'/')) {
        base = QStringLiteral("/");
        rest = path;
    } else if (windowsPath.startsWith(QStringLiteral("\\\\"))) {
        base = wineprefix() + QStringLiteral("/dosdevices/unc");
        rest = path;
    } else if (path.size() >= 2 && path[1] == u':' && path[0].unicode() < 0x80 && path[0].isLetter()) {
        // "c:foo" has no current folder per drive here: it is taken from the root.
        base = wineprefix() + QStringLiteral("/dosdevices/") + QChar(asciiLower(path[0].unicode())) + u':';
        rest = path.mid(2);
    } else if (path.startsWith(u'/')) {
        base = wineprefix() + QStringLiteral("/dosdevices/c:");
        rest = path;
    } else {
        rest = path;
    }
    return resolveComponents(base, rest.split(u'/', Qt::SkipEmptyParts), complete);
}

} // namespace

QString mapPath(const QString& windowsPath)
{
    if (windowsPath.isEmpty())
        return {};
    // Inside an operation a folder is resolved once and the last name looked up
    // in its map. Below "\\" or a root the parent would be another kind of path.
    const qsizetype cut = std::max(windowsPath.lastIndexOf(u'\\'), windowsPath.lastIndexOf(u'/'));
    if (operation.depth > 0 && cut > 1 && cut + 1 < windowsPath.size()) {
        const QString last = windowsPath.mid(cut + 1);
        if (last != u"." && last != u"..") {
            const QString parentPath = windowsPath.left(cut);
            auto parent = operation.parents.find(parentPath);
            if (parent == operation.parents.end()) {
                bool complete = false;
                const QString resolved = mapPathFully(parentPath, &complete);
                if (complete && resolved.startsWith(u'/'))
                    parent = operation.parents.emplace(parentPath, resolved).first;
            }
            if (parent != operation.parents.end()) {
                const std::optional<QString> found = lookUpInOperation(parent->second, last);
                return joinLinux(parent->second, found ? *found : last);
            }
        }
    }
    return mapPathFully(windowsPath, nullptr);
}

QString getWindowsDir()
{
    QString dir = qEnvironmentVariable("WINDIR");
    if (dir.isEmpty())
        dir = QStringLiteral("C:\\windows");
    if (!dir.endsWith(u'\\') && !dir.endsWith(u'/'))
        dir += u'\\';
    return dir;
}

bool fileExists(const QString& windowsPath)
{
    return !windowsPath.isEmpty() && QFileInfo(mapPath(windowsPath)).isFile();
}

bool dirExists(const QString& windowsPath)
{
    return !windowsPath.isEmpty() && QFileInfo(mapPath(windowsPath)).isDir();
}

bool createDir(const QString& windowsPath)
{
    const QString path = mapPath(windowsPath);
    if (path.isEmpty())
        return false;
    const bool made = QDir().mkpath(path);
    noteFolderMade(path);
    return made;
}

bool removeFile(const QString& windowsPath)
{
    if (!fileExists(windowsPath))
        return false;
    const QString path = mapPath(windowsPath);
    const bool removed = QFile::remove(path);
    noteChanged(path);
    return removed;
}

bool isReadOnlyFile(const QString& windowsPath)
{
    if (!fileExists(windowsPath))
        return false;
    const auto writable = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(QFile::permissions(mapPath(windowsPath)) & writable);
}

bool sameLocation(const QString& windowsPathA, const QString& windowsPathB)
{
    const QString a = mapPath(windowsPathA);
    const QString b = mapPath(windowsPathB);
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    const QString canonicalB = QFileInfo(b).canonicalFilePath();
    if (!canonicalA.isEmpty() && !canonicalB.isEmpty())
        return canonicalA == canonicalB;
    // Neither exists under one spelling: Windows would still see one name.
    return sameTextAscii(QDir::cleanPath(QDir(a).absolutePath()), QDir::cleanPath(QDir(b).absolutePath()));
}

bool isValidWindowsName(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

bool matchesWildcard(const QString& name, const QString& pattern)
{
    // "*.*" is every name on Windows, also one without a dot.
    if (pattern == u"*.*" || pattern == u"*")
        return true;
    // Iterative match with one back-tracking point for the last "*".
    qsizetype n = 0, p = 0, starP = -1, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == u'*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size()
                   && (pattern[p] == u'?'
                       || asciiUpper(pattern[p].unicode()) == asciiUpper(name[n].unicode()))) {
            ++p;
            ++n;
        } else if (starP >= 0) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

QStringList listFiles(const QString& windowsDir, const QString& pattern)
{
    const QString dir = mapPath(windowsDir);
    if (dir.isEmpty())
        return {};
    QStringList result;
    // Names first, the file type only for the matches: the cheap test decides most.
    const auto take = [&](const QString& name, unsigned char type) {
        if (!isValidWindowsName(name) || isTemporaryName(name) || !matchesWildcard(name, pattern))
            return;
        const bool isFile = type == DT_REG
                || ((type == DT_LNK || type == DT_UNKNOWN) && QFileInfo(joinLinux(dir, name)).isFile());
        if (isFile)
            result.append(name);
    };
    if (inOperation(dir)) {
        const std::optional<FolderListing>& listing = folderListing(dir);
        if (!listing)
            return {};
        for (const auto& [name, type] : listing->types)
            take(name, type);
    } else {
        DIR* stream = ::opendir(QFile::encodeName(dir).constData());
        if (!stream)
            return {};
        while (const dirent* entry = ::readdir(stream))
            take(QFile::decodeName(entry->d_name), entry->d_type);
        ::closedir(stream);
    }
    std::sort(result.begin(), result.end(), lessAscii);
    return result;
}

std::optional<QDateTime> fileDate(const QString& windowsPath)
{
    const QFileInfo info(mapPath(windowsPath));
    if (windowsPath.isEmpty() || !info.exists())
        return std::nullopt;
    return info.lastModified();
}

bool setFileDate(const QString& windowsPath, const QDateTime& date)
{
    if (!fileExists(windowsPath))
        return false;
    QFile file(mapPath(windowsPath));
    return file.open(QIODevice::ReadOnly)
            && file.setFileTime(date, QFileDevice::FileModificationTime);
}

QString decode1252(const QByteArray& bytes)
{
    QString text;
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar((u >= 0x80 && u < 0xA0) ? cp1252High[u - 0x80] : char16_t(u));
    }
    return text;
}

QByteArray encode1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A character outside the basic plane is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        bytes.append(encodeChar(c.unicode()));
    }
    return bytes;
}

namespace {

// The text with `change` applied to each character; a text it leaves alone is
// shared, not copied.
template<typename Change>
QString changeCase(const QString& text, Change change)
{
    qsizetype i = 0;
    while (i < text.size() && change(text[i].unicode()) == text[i].unicode())
        ++i;
    if (i == text.size())
        return text;
    QString result = text;
    QChar* out = result.data();
    for (; i < result.size(); ++i)
        out[i] = QChar(change(out[i].unicode()));
    return result;
}

} // namespace

QString upperCaseAscii(const QString& text)
{
    return changeCase(text, asciiUpper);
}

QString lowerCaseAscii(const QString& text)
{
    return changeCase(text, asciiLower);
}

bool sameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i].unicode()) != asciiUpper(b[i].unicode()))
            return false;
    }
    return true;
}

QStringList splitTextLines(const QByteArray& bytes)
{
    QStringList lines;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        const bool ended = end >= 0;
        if (!ended)
            end = bytes.size();
        qsizetype length = end - start;
        if (ended && length > 0 && bytes[end - 1] == '\r')
            --length;
        lines.append(decode1252(bytes.mid(start, length)));
        start = end + 1;
    }
    return lines;
}

QByteArray joinTextLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += encode1252(line);
        bytes += "\r\n";
    }
    return bytes;
}

namespace {

ReadStatus readBytes(const QString& windowsPath, QByteArray& bytes)
{
    if (!fileExists(windowsPath))
        return dirExists(windowsPath) ? ReadStatus::Unreadable : ReadStatus::NotFound;
    QFile file(mapPath(windowsPath));
    if (!file.open(QIODevice::ReadOnly))
        return ReadStatus::Unreadable;
    bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        bytes.clear();
        return ReadStatus::ReadFailed;
    }
    return ReadStatus::Ok;
}

} // namespace

std::optional<QByteArray> readFileBytes(const QString& windowsPath)
{
    QByteArray bytes;
    if (readBytes(windowsPath, bytes) != ReadStatus::Ok)
        return std::nullopt;
    return bytes;
}

TextLines readTextLines(const QString& windowsPath)
{
    TextLines result;
    QByteArray bytes;
    result.status = readBytes(windowsPath, bytes);
    if (result.status == ReadStatus::Ok)
        result.lines = splitTextLines(bytes);
    return result;
}

WriteStatus writeFileBytes(const QString& windowsPath, const QByteArray& bytes)
{
    const QString path = mapPath(windowsPath);
    if (path.isEmpty() || QFileInfo(path).isDir() || isReadOnlyFile(windowsPath))
        return WriteStatus::CannotCreate;
    return saveFileAtomically(path, bytes).status;
}

WriteStatus writeTextLines(const QString& windowsPath, const QStringList& lines)
{
    return writeFileBytes(windowsPath, joinTextLines(lines));
}

// The log is opened without blocking and refused unless it is a regular file,
// so a FIFO or a device behind its name never hangs the program. A short
// append is cut back to the old length, so the next entry starts on a line of
// its own; only while the file ends where this append stopped, so another
// process's line written after it is never cut.
WriteStatus appendTextLines(const QString& windowsPath, const QStringList& lines)
{
    const QString path = mapPath(windowsPath);
    if (path.isEmpty() || QFileInfo(path).isDir() || isReadOnlyFile(windowsPath))
        return WriteStatus::CannotCreate;
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
    noteChanged(path);
    if (fd < 0)
        return WriteStatus::CannotCreate;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return WriteStatus::CannotCreate;
    }
    const QByteArray bytes = joinTextLines(lines);
    const char* data = bytes.constData();
    qsizetype left = bytes.size();
    off_t start = -1;       // where this append's first byte went
    off_t end = -1;         // where its last byte went, while contiguous
    bool failed = false;
    while (left > 0) {
        const ssize_t written = ::write(fd, data, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            failed = true;
            break;
        }
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (start < 0) {
            start = at - written;
            end = at;
        } else if (end >= 0 && at == end + written) {
            end = at;
        } else {
            end = -1;   // another process appended between our writes
        }
        data += written;
        left -= written;
    }
    if (failed && start >= 0 && end >= 0 && ::fstat(fd, &st) == 0 && st.st_size == end && ::ftruncate(fd, start) == 0)
        ::fdatasync(fd);
    if (::close(fd) != 0)
        failed = true;
    return failed ? WriteStatus::WriteFailed : WriteStatus::Ok;
}

namespace {

const QString temporaryPrefix = QStringLiteral("~vxtmp.");

QString hostTag()
{
    QString host = QSysInfo::machineHostName();
    host.replace(u'/', u'_');
    return host.isEmpty() ? QStringLiteral("localhost") : host;
}

// The part of a temporary's name taken from the file's name. A long name is
// cut to its first bytes (at a character boundary) and a hash of the whole
// name, so that with the prefix, any host name (64 bytes at most) and any
// process id the temporary's name stays within the file system's 255 bytes.
constexpr qsizetype maxNamePartBytes = 160;
constexpr qsizetype nameHashChars = 16;

QString temporaryNamePart(const QString& name)
{
    const QByteArray encoded = QFile::encodeName(name);
    if (encoded.size() <= maxNamePartBytes)
        return name;
    const qsizetype keep = maxNamePartBytes - 1 - nameHashChars;
    QString head;
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype width = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const qsizetype size = QFile::encodeName(name.mid(i, width)).size();
        if (bytes + size > keep)
            break;
        head += name.mid(i, width);
        bytes += size;
        i += width;
    }
    const QByteArray hash = QCryptographicHash::hash(encoded, QCryptographicHash::Sha256).toHex();
    return head + u'~' + QString::fromLatin1(hash.left(nameHashChars));
}

QString temporaryStem(const QString& name)
{
    return temporaryPrefix + temporaryNamePart(name) + u'.';
}

// This process's temporary for the file `name` in `dir`.
QString temporaryIn(const QString& dir, const QString& name)
{
    return joinLinux(dir, temporaryStem(name) + hostTag() + u'.' + QString::number(::getpid()));
}

bool processGone(qint64 pid)
{
    return pid > 0 && pid != ::getpid() && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

// Removes the temporaries of `name` in `dir` that this host's dead processes
// (or this process, from an earlier failed rewrite) left behind.
void removeStaleTemporaries(const QString& dir, const QString& name)
{
    const QString stem = temporaryStem(name);
    const QString host = hostTag();
    DIR* stream = ::opendir(QFile::encodeName(dir).constData());
    if (!stream)
        return;
    QStringList stale;
    while (const dirent* entry = ::readdir(stream)) {
        const QString entryName = QFile::decodeName(entry->d_name);
        if (!entryName.startsWith(stem))
            continue;
        const QString rest = entryName.mid(stem.size());
        const qsizetype dot = rest.lastIndexOf(u'.');
        if (dot <= 0 || rest.left(dot) != host)
            continue;
        bool ok = false;
        const qint64 pid = rest.mid(dot + 1).toLongLong(&ok);
        if (ok && (pid == ::getpid() || processGone(pid)))
            stale << entryName;
    }
    ::closedir(stream);
    for (const QString& entryName : stale)
        ::unlink(QFile::encodeName(joinLinux(dir, entryName)).constData());
}

// The file a rewrite replaces: a link's target, the path itself when missing.
QString rewriteTarget(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

bool readAllAt(int fd, QByteArray& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, at);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            return true;
        bytes.append(buffer, got);
        at += got;
    }
}

// Rewrites an open regular file from its first changed byte. Room for the
// whole new text is taken before a byte changes, so a full disk leaves the old
// bytes standing; a failed write puts the old tail back. False with errno set.
bool rewriteOpenFile(int fd, const QByteArray& oldBytes, const QByteArray& newBytes)
{
    qsizetype same = 0;
    const qsizetype common = std::min(oldBytes.size(), newBytes.size());
    while (same < common && oldBytes[same] == newBytes[same])
        ++same;
    auto writeTail = [&](const QByteArray& bytes) {
        return ::lseek(fd, same, SEEK_SET) == same && writeAll(fd, bytes.constData() + same, bytes.size() - same);
    };
    if (newBytes.size() > oldBytes.size()) {
        if (const int error = ::posix_fallocate(fd, 0, newBytes.size()); error != 0) {
            ::ftruncate(fd, oldBytes.size());   // no byte of the old text changed
            errno = error;
            return false;
        }
    }
    if (writeTail(newBytes) && ::ftruncate(fd, newBytes.size()) == 0 && ::fdatasync(fd) == 0)
        return true;
    // Whatever failed after the first byte changed, the old text goes back.
    const int error = errno;
    if (writeTail(oldBytes) && ::ftruncate(fd, oldBytes.size()) == 0)
        ::fdatasync(fd);
    errno = error;
    return false;
}

// Opens an existing file for an in-place rewrite: without blocking (a FIFO
// swapped in never hangs), and only when it is a regular file. -1 with errno.
int openForRewrite(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const int error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

// The in-place rewrite of an existing file that no temporary could replace.
// A file that cannot be opened for it is passed over (CannotCreate); only a
// failed write of an opened one is WriteFailed.
SaveResult rewriteExisting(const QString& target, const QByteArray& bytes)
{
    const int fd = openForRewrite(target);
    if (fd < 0)
        return {WriteStatus::CannotCreate, errno};
    QByteArray oldBytes;
    bool ok = readAllAt(fd, oldBytes) && rewriteOpenFile(fd, oldBytes, bytes);
    int error = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    noteChanged(target);
    if (!ok)
        return {WriteStatus::WriteFailed, error};
    return {};
}

} // namespace

bool isTemporaryName(const QString& name)
{
    return name.startsWith(temporaryPrefix);
}

QString temporaryPath(const QString& path)
{
    const QFileInfo info(rewriteTarget(path));
    return temporaryIn(info.absolutePath(), info.fileName());
}

void removeStaleTemporaries(const QString& path)
{
    const QFileInfo info(rewriteTarget(path));
    removeStaleTemporaries(info.absolutePath(), info.fileName());
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool rewriteInPlace(const QString& path, const QByteArray& oldBytes, const QByteArray& newBytes)
{
    const int fd = openForRewrite(path);
    if (fd < 0)
        return false;
    const bool ok = rewriteOpenFile(fd, oldBytes, newBytes);
    const int error = errno;
    if (::close(fd) != 0)
        return false;
    errno = error;
    return ok;
}

SaveResult saveFileAtomically(const QString& path, const QByteArray& bytes,
                              const std::function<bool(int fd)>& prepare)
{
    auto failed = [](WriteStatus status, int error) { return SaveResult{status, error}; };
    QString target = path;
    struct stat old {};
    const bool exists = ::stat(QFile::encodeName(path).constData(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode))
            return failed(WriteStatus::CannotCreate, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        target = QFileInfo(path).canonicalFilePath();
    }
    const QFileInfo info(target);
    removeStaleTemporaries(info.absolutePath(), info.fileName());
    const QString temporary = temporaryIn(info.absolutePath(), info.fileName());
    const QByteArray temporaryName = QFile::encodeName(temporary);
    const int fd = ::open(temporaryName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        // No temporary (a folder we may not create files in, no free inode):
        // an existing file is rewritten in place, as "create or truncate"
        // would have; a kill can tear that rewrite.
        const int error = errno;
        if (!exists)
            return failed(WriteStatus::CannotCreate, error);
        return rewriteExisting(target, bytes);
    }
    auto discard = [&](WriteStatus status) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporaryName.constData());
        return failed(status, error);
    };
    if (exists && ::fchmod(fd, old.st_mode & 07777) != 0)
        return discard(WriteStatus::CannotCreate);
    if (prepare && !prepare(fd))
        return discard(WriteStatus::CannotCreate);
    if (!writeAll(fd, bytes.constData(), bytes.size()) || ::fdatasync(fd) != 0)
        return discard(WriteStatus::WriteFailed);
    if (::close(fd) != 0 || ::rename(temporaryName.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporaryName.constData());
        return failed(WriteStatus::WriteFailed, error);
    }
    noteChanged(path);
    if (target != path)
        noteChanged(target);
    return {};
}

} // namespace winfs
