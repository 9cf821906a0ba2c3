// Replacing a file whole: the new bytes go to a temporary file beside it, flushed to the disk,
// and only then renamed over it, so that the file holds the old bytes or the new ones, never a
// part. For the hosts' own files (replays, the window's config, the game folder's defaults).
#pragma once

#include <string>
#include <string_view>

namespace pelzak {

// Empty on success, else what went wrong, in words that name the path.
std::string replace_file(const std::string& path, std::string_view bytes);

// The first half of it: a new file beside path holding bytes, flushed to the disk; its name, or
// empty (errno set). For a caller that puts it in place otherwise (a link that keeps a file
// that appeared meanwhile).
std::string write_temporary(const std::string& path, std::string_view bytes);

}  // namespace pelzak
