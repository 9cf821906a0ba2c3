// A file written as a run goes, through a buffer of fixed size, so that nothing a long run
// writes has to wait in memory, and the system sees a few large writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace pelzak::sim {

class OutputFile {
  public:
    // reserve_ahead: the file system is asked for the file's room ahead of the writes, a few
    // megabytes at a time (for a file written straight through: on ext4 a reserved block costs
    // less to write than one found at the write; a hole, as write_zeros leaves, would get its
    // blocks too). What is reserved past the end is given back at the close.
    explicit OutputFile(const std::string& path, bool reserve_ahead = false);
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
    // The buffer's free room, where a writer may put bytes in place and then say how many with
    // wrote(); empty while zeros are owed or the file failed.
    std::span<char> free_room() {
        if (zeros_ > 0 || failed_) return {};
        return {buffer_.get() + size_, buffer_bytes - size_};
    }
    void wrote(std::size_t count) { size_ += count; }
    // Writes what is buffered, so that the whole buffer is free again.
    void flush();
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

    // Puts the zeros still owed into the file; at_end: nothing follows them.
    void put_zeros(bool at_end);

    // Reserves room up to the file's end after the next count bytes.
    void reserve(std::size_t count);
    // Writes bytes at the file's end; false when it failed.
    bool put(const char* bytes, std::size_t count);

    std::FILE* file_;
    bool reserve_ahead_;
    std::uint64_t end_ = 0;       // the file's length once its writes are done
    std::uint64_t reserved_ = 0;  // room reserved from the start
    std::unique_ptr<char[]> buffer_;
    std::size_t size_ = 0;
    bool failed_ = false;
    std::uint64_t zeros_ = 0;  // zero bytes owed after the buffer's
};

}  // namespace pelzak::sim
