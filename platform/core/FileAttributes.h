#pragma once

#include <string>
#include <sys/types.h>

// What a replaced file hands on to the file that takes its name.
struct FileAttributes
{
    mode_t mode;
    uid_t uid;
    gid_t gid;
};

// The file's read and write bits, owner and group. A file that is not there yet is its
// owner's alone, whatever the umask: what it will hold may be secret. Whoever wants to share
// it changes its mode once, and replacements keep that.
FileAttributes AttributesOf(const std::string& path);

// Gives the open file those attributes, the owner and group as far as this process may: root
// keeps both, another user the group when it belongs to it. False when the mode cannot be set.
bool GiveAttributes(int fd, const FileAttributes& attributes);
