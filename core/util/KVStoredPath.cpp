// Relative and absolute stored paths, and their conversion at the file-system boundary.
#include "core/util/KVStoredPath.h"

#include <algorithm>

namespace {

KVString Lowered(const KVString& text)
{
    KVString copy = text;
    copy.MakeLower();
    return copy;
}

bool StartsWith(const KVString& text, const char16_t* prefix)
{
    return text.View().starts_with(prefix);
}

} // namespace

KVString AddBackslash(const KVString& path)
{
    return path + u'\\';
}

KVString MakeRelativePath(const KVString& baseFolder, const KVString& path)
{
    if (path.IsEmpty())
        return KVString();
    if (baseFolder.IsEmpty())
        return path;
    const KVString base = Lowered(baseFolder);
    const KVString target = Lowered(path);
    if (base[0] != target[0])
        return path;  // another drive

    // Past the drive letter, colon and backslash.
    const int baseLength = base.GetLength();
    const int pathLength = target.GetLength();
    int i = 3;
    while (i < baseLength && i < pathLength && base[i] == target[i])
        ++i;

    // Reading index i of the path may reach its terminator, never beyond it.
    const auto at = [&path](int index) { return index <= path.GetLength() ? path[index] : u'\0'; };
    if (i == baseLength && (at(i) == u'\\' || at(i - 1) == u'\\'))
        return u".\\" + path.Mid(i);

    // Each further level of the base below the common part costs one "..\".
    int levels = 1;
    for (int k = i; k < baseLength; ++k) {
        if (baseFolder[k] == u'\\' && k + 1 < baseLength) {
            ++levels;
            ++k;
        }
    }
    int j = std::min(i, pathLength);
    while (j > 0 && path[j - 1] != u'\\')
        --j;
    KVString result;
    for (int n = 0; n < levels; ++n)
        result += u"..\\";
    return result + path.Mid(j);
}

KVString MakeAbsolutePath(const KVString& baseFolder, const KVString& relativePath)
{
    if (relativePath.IsEmpty())
        return baseFolder;
    if (baseFolder.IsEmpty())
        return relativePath;
    if (relativePath[0] == u'\\' ||
        (relativePath.GetLength() > 1 && relativePath[1] == u':' && relativePath[0] != u'.'))
        return relativePath;

    KVString base = baseFolder;
    if (base[base.GetLength() - 1] == u'\\')
        base = base.Left(base.GetLength() - 1);
    KVString rest = relativePath;
    if (StartsWith(rest, u".\\"))
        rest = rest.Mid(2);
    for (;;) {
        if (StartsWith(rest, u"..\\")) {
            rest = rest.Mid(3);
            const int cut = base.ReverseFind(u'\\');
            if (cut <= 0)
                return KVString();
            base = base.Left(cut);
        } else if (StartsWith(rest, u".\\")) {
            rest = rest.Mid(2);
        } else {
            break;
        }
    }
    return base + u'\\' + rest;
}

KVString ToStoredPath(std::string_view nativePath)
{
    KVString stored = KVString::FromUtf8(nativePath);
    stored.Replace(u'/', u'\\');
    if (StartsWith(stored, u"\\") && !StartsWith(stored, u"\\\\"))
        stored = u"Z:" + stored;
    return stored;
}

std::string ToNativePath(const KVString& storedPath)
{
    KVString native = storedPath;
    if (native.GetLength() >= 3 && (native[0] == u'Z' || native[0] == u'z') && native[1] == u':' &&
        native[2] == u'\\')
        native = native.Mid(2);
    else if (native.GetLength() == 2 && (native[0] == u'Z' || native[0] == u'z') && native[1] == u':')
        native = u"/";
    native.Replace(u'\\', u'/');
    return native.ToUtf8();
}
