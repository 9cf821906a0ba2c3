// DOS file services for the program's files, with DOS error numbers: open for reading, create,
// read, write and close of one file. Names have no case, as on DOS: a name that the folder does
// not hold is found as the one it holds that differs only in ASCII case (dos_names.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pelzak {

// The error numbers that a file operation can end with; 0 is success.
namespace dos_error {
inline constexpr int none = 0;
inline constexpr int file_not_found = 2;
inline constexpr int path_not_found = 3;
inline constexpr int too_many_open_files = 4;
inline constexpr int access_denied = 5;
inline constexpr int invalid_handle = 6;
inline constexpr int disk_write_error = 101;  // fewer bytes written than asked: a full disk
inline constexpr int invalid_numeric_format = 106;
// Device errors: 150 plus the DOS critical-error code.
inline constexpr int write_protected = 150;
inline constexpr int drive_not_ready = 152;
inline constexpr int write_fault = 160;
inline constexpr int read_fault = 161;
inline constexpr int general_failure = 162;
}  // namespace dos_error

// One open file. Every operation returns a DOS error number (0: done).
//
// A created file replaces its name only when it is closed: the bytes go to a temporary file in
// the same folder, which close() syncs and renames over the old file. Until then, and whenever
// a step fails, the old file stays exactly as it was; a created file that is destroyed unclosed
// (the program ended part of the way through) is dropped. Only regular files are opened or
// replaced; a folder, a device or a pipe is access denied at once.
class DosFile {
  public:
    DosFile() = default;
    ~DosFile();
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;

    // Opens an existing file for reading only; it is never created or changed. Temporary files
    // beside it that writers no longer running left behind are removed.
    int open_for_reading(const std::string& name);
    // Creates the file as an ordinary one, to replace any file of that name at close(). A
    // symbolic link's target is the file replaced; a file without the owner's write bit is
    // access denied, and so is a folder that takes no new file (the old one is never written
    // in place).
    int create(const std::string& name);

    // Reads up to size bytes; count is 0 at the end of the file.
    int read(char* buffer, std::size_t size, std::size_t& count);
    // Writes all the bytes, or fails (a write that stops short is error 101).
    int write(std::string_view bytes);
    // Closes the file; a created file is synced and put in place of the old one.
    int close();

  private:
    void drop();

    int fd_ = -1;
    std::string target_;     // a created file: the name it replaces
    std::string temporary_;  // a created file: the file it is written to, beside its target
};

}  // namespace pelzak
