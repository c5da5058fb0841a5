/*
 * Names, creates and clears away the hidden files kept beside a target. A hash of the target's
 * name after its folder gives a tag of fixed length. Temporary files are made under that tag with
 * a unique part, and a scan of the folder removes any whose name fits the tag's leftover patterns.
 * An empty folder prefix stands for the current directory.
 */
#include "platform/core/SiblingFiles.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace {

constexpr char kTempSuffix[] = ".tmp";
constexpr size_t kUniquePart = 7; // "-XXXXXX"

std::string FolderOrDot(const std::string& folder)
{
    return folder.empty() ? "." : folder;
}

bool IsLeftoverOf(const std::string& name, const std::string& tag)
{
    const std::string prefix = "." + tag;
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const std::string rest = name.substr(prefix.size());
    // After ".<tag>" the rest is either exactly ".tmp" or eleven characters: a dash, six of any
    // kind, then ".tmp". So ".<tag>.lock" never matches.
    return rest == kTempSuffix ||
        (rest.size() == kUniquePart + 4 && rest[0] == '-' && rest.compare(kUniquePart, 4, kTempSuffix) == 0);
}

} // namespace

std::string FolderPrefix(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string SiblingTag(const std::string& path)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (size_t i = FolderPrefix(path).size(); i < path.size(); ++i)
        hash = (hash ^ static_cast<unsigned char>(path[i])) * 1099511628211ull;
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(hash));
    return tag;
}

int CreateSiblingTemp(const std::string& folder, const std::string& tag, std::string& path)
{
    path = folder + "." + tag + "-XXXXXX" + kTempSuffix;
    // The suffix length makes mkostemps keep ".tmp" after the six replaced characters. It edits
    // path in place, so the caller receives the created name.
    return ::mkostemps(path.data(), static_cast<int>(sizeof kTempSuffix - 1), O_CLOEXEC);
}

void RemoveLeftovers(const std::string& folder, const std::string& tag)
{
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(FolderOrDot(folder).c_str()), ::closedir);
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsLeftoverOf(entry->d_name, tag))
            ::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}
