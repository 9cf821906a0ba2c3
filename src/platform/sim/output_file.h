// A file written as a run goes, through a buffer of fixed size, so that nothing a long run
// writes has to wait in memory.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace pelzak::sim {

class OutputFile {
  public:
    explicit OutputFile(const std::string& path);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // The bytes and a line end.
    void write_line(std::string_view line) {
        if (buffer_.size() + line.size() < buffer_bytes) {
            buffer_.insert(buffer_.end(), line.begin(), line.end());
            buffer_.push_back('\n');
            return;
        }
        write(line);
        write("\n");
    }
    // Replaces bytes already written at offset (a header's sizes, once they are known).
    void rewrite(std::uint64_t offset, std::string_view bytes);
    // Writes what is buffered and closes the file; false when it could not be opened or any
    // write failed.
    bool close();

  private:
    static constexpr std::size_t buffer_bytes = 1 << 20;

    void flush();

    std::FILE* file_;
    std::vector<char> buffer_;
    bool failed_ = false;
};

}  // namespace pelzak::sim
