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
        if (zeros_ == 0 && line.size() < buffer_bytes - size_) {
            std::memcpy(buffer_.get() + size_, line.data(), line.size());
            size_ += line.size();
            buffer_[size_++] = '\n';
            return;
        }
        write(line);
        write("\n");
    }
    // count zero bytes. A long run is left to the file system as a hole, where the file can
    // seek (a run of silence costs neither a write nor the page cache's memory); elsewhere it
    // is written in blocks.
    void write_zeros(std::uint64_t count) { zeros_ += count; }
    // Replaces bytes already written at offset (a header's sizes, once they are known).
    void rewrite(std::uint64_t offset, std::string_view bytes);
    // Writes what is buffered and closes the file; false when it could not be opened or any
    // write failed.
    bool close();

  private:
    static constexpr std::size_t buffer_bytes = 1 << 20;

    void flush();
    // Puts the zeros still owed into the file; at_end: nothing follows them.
    void put_zeros(bool at_end);

    std::FILE* file_;
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    bool failed_ = false;
    std::uint64_t zeros_ = 0;  // zero bytes owed after the buffer's
};

}  // namespace pelzak::sim
