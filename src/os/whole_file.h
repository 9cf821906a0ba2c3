// Files read and written whole. Reading takes a regular file of a bounded size only, without
// waiting on a pipe or a device. Writing puts the new bytes in a temporary file beside the
// target (named as temporary_files.h names them, so a later start sweeps it away if the writer
// is killed), flushes it to the disk and only then renames it over the target, so that the file
// holds the old bytes or the new ones, never a part. For the hosts' own files (replays, the
// window's config, the game folder's defaults).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pelzak {

// The bytes of path when it is a regular file (links followed) of at most max_bytes; nothing
// for a missing or unreadable file, a folder, a pipe, a device or a larger file.
std::optional<std::string> read_small_file(const std::string& path, std::size_t max_bytes);

// Replaces the entry path itself (a link there is replaced, not followed). Empty on success,
// else what went wrong, in words that name the path.
std::string replace_file(const std::string& path, std::string_view bytes);

// Replaces the file that path leads to through its symbolic links (a dotfile kept as a link
// stays one). A target that exists and is not a regular file is left as it is, and said.
std::string replace_file_through_links(const std::string& path, std::string_view bytes);

// Where path leads through its symbolic links: the first name that is no link (perhaps
// missing). Empty, errno set, where a link cannot be read or they loop.
std::string link_target(const std::string& path);

// The first half of replace_file: a new file beside path holding bytes, flushed to the disk;
// its name, or empty (errno set). For a caller that puts it in place otherwise (a link that
// keeps a file that appeared meanwhile).
std::string write_temporary(const std::string& path, std::string_view bytes);

}  // namespace pelzak
