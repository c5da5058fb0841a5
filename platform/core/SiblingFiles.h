#pragma once

#include <string>

// The files a replacement keeps beside its target: its own temporary files and a lock file.
// All are hidden and named after a tag of fixed, short length taken from the target's own
// name, so that any name the folder can hold has them, and the leftovers of a killed
// replacement can be told apart from every other file in the folder.

// Everything up to and including the last "/", or nothing.
std::string FolderPrefix(const std::string& path);

// Sixteen hex digits derived from the name after the folder.
std::string SiblingTag(const std::string& path);

// Creates, exclusively and readable by its owner only, a file ".<tag>-XXXXXX.tmp" in the
// folder under a name no other call has, and returns its descriptor (-1 on failure).
int CreateSiblingTemp(const std::string& folder, const std::string& tag, std::string& path);

// Removes the temporary files of the tag that killed replacements left, today's and those of
// the fixed name ".<tag>.tmp" that earlier versions used. Only the holder of the target's
// lock may call it: any other replacement under way would lose its file. A folder that cannot
// be read keeps them.
void RemoveLeftovers(const std::string& folder, const std::string& tag);
