// A file written as a run goes, through a buffer of fixed size, so that nothing a long run
// writes has to wait in memory, and the system sees a few large writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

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
        if (line.size() < buffer_bytes - size_) {
            std::memcpy(buffer_.get() + size_, line.data(), line.size());
            size_ += line.size();
            buffer_[size_++] = '\n';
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
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    bool failed_ = false;
};

}  // namespace pelzak::sim
